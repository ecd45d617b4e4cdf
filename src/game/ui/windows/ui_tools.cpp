/*
 * Builds the linear tweens behind the HUD's clock and turns amounts into short text. Both tween
 * builders return the tween, so the caller can keep it and pause it.
 */
#include "game/ui/windows/ui_tools.h"

#include <cmath>

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/util/hashtable.h"

namespace game {

engine::Tween UITools::CountdownTimer(engine::Label& label, int timerStart, int timerEnd,
                                      float duration, std::function<void()> action) {
    engine::Label* target = &label;
    // The cast drops the fraction, so 59.98 shows as 59 and the label already reads 0 through the
    // last unit before the tween completes.
    return engine::Tweens::Float(
               static_cast<float>(timerStart), static_cast<float>(timerEnd), duration,
               [target](float v) { target->SetText(std::to_string(static_cast<int>(v))); }, &label)
        .SetEase(engine::Ease::Linear)
        .OnComplete([action = std::move(action)] {
            if (action) action();
        });
}

engine::Tween UITools::CountdownProgress(engine::Image& image, float fillingDuration,
                                         std::function<void()> action) {
    return engine::Tweens::Fill(image, 0.0f, fillingDuration)
        .SetEase(engine::Ease::Linear)
        .OnComplete([action = std::move(action)] {
            // The action may be empty, as when the HUD passes nullptr for its bar.
            if (action) action();
        });
}

std::string UITools::FormatAmount(float digit) {
    int i = 0;
    // The bound keeps i within the five suffixes, so 5e15 stays at T as "5000T". Negative amounts
    // never enter the loop and get no suffix.
    while (digit >= 1000.0f && i + 1 < 5) {
        digit /= 1000.0f;
        ++i;
    }
    // One decimal, halves to the even neighbour (the default rounding mode of nearbyint).
    const double rounded = std::nearbyint(static_cast<double>(digit) * 10.0) / 10.0;
    // Rounding follows the scaling: 1250 becomes 1.25, then 12.5 rounds to 12, giving "1.2K".
    return FormatBoxed(BoxedValue(rounded)) + AmountSuffixes[i];
}

void UITools::UpdateText(engine::Label& label, const std::string& message) {
    label.SetText(message);
}

void UITools::UpdateText(engine::Label& label, int message, bool withRound) {
    label.SetText(withRound ? FormatAmount(static_cast<float>(message)) : std::to_string(message));
}

}  // namespace game
