#pragma once
// A frame as JSON, written the same on every machine: keys in a fixed order (the frame, its time
// and scene, the viewport, then each list), floats in their own shortest form as the event log
// writes them, the time in milliseconds, a matrix as its four columns.

#include <string>

#include "engine/core/event_log.h"
#include "engine/render/render_frame.h"

namespace engine::render {

[[nodiscard]] Json frame_to_json(const RenderFrame& frame);
// The JSON text a dump holds: a line for each of the frame's values and for each entry of its lists,
// so that two dumps compare line by line.
[[nodiscard]] std::string frame_json_text(const RenderFrame& frame);

}  // namespace engine::render
