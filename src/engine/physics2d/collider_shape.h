#pragma once

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

namespace engine {

// A collider's shape as Box2D describes it, in the space of the body it is part of (its
// offset and its object's world scale applied): a polygon or a circle.
struct ColliderShape {
    b2PolygonShape polygon;
    b2CircleShape circle;
    bool isCircle = false;

    const b2Shape& Get() const {
        if (isCircle) return circle;
        return polygon;
    }
};

}  // namespace engine
