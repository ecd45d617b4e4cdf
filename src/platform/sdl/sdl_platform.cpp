// The SDL2 backends: window, renderer, input and audio.
