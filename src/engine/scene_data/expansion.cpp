#include "engine/scene_data/scene_reader.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/scene_data/limits.h"

// The caps on what includes and template copies may make of one scene: twenty templates that each
// copy the one before twice, or files that include the next twice, grow exponentially from a few
// kilobytes of text.

namespace engine::scene_data {

namespace {

// "a -> b -> c"; a long chain keeps its ends, which say where it starts and what it grew from.
std::string joined(const std::vector<std::string>& steps) {
    constexpr std::size_t shown_at_each_end = 4;
    std::string out;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps.size() > 2 * shown_at_each_end + 1 && i >= shown_at_each_end && i < steps.size() - shown_at_each_end) {
            if (i == shown_at_each_end) {
                out += " -> ...";
            }
            continue;
        }
        out += (i == 0 ? "" : " -> ") + cut(steps[i]);
    }
    return out;
}

}  // namespace

SceneReader::Extent SceneReader::extent_of(NodeId top) const {
    Extent extent;
    std::vector<std::pair<NodeId, std::size_t>> pending{{top, 1}};
    while (!pending.empty()) {
        const auto [id, level] = pending.back();
        pending.pop_back();
        const Node& node = model_.nodes[id];
        ++extent.objects;
        extent.bytes += node_bytes(node);
        extent.height = std::max(extent.height, level);
        for (const NodeId child : node.children) {
            pending.emplace_back(child, level + 1);
        }
    }
    return extent;
}

std::string SceneReader::chain(Context context, NodeId copied) const {
    std::string text = fmt::format("includes: {}", joined(include_stack_));
    std::vector<std::string> templates;
    if (context.in_template && context.template_root != no_node) {
        templates.push_back(quote(model_.nodes[context.template_root].name));
    }
    // Templates copy only templates defined before them, so the walk ends.
    for (NodeId at = copied; at != no_node;) {
        templates.push_back(quote(model_.nodes[at].name));
        const auto next = first_copy_.find(at);
        at = next != first_copy_.end() ? next->second : no_node;
    }
    if (!templates.empty()) {
        text += fmt::format("; templates: {}", joined(templates));
    }
    return text;
}

bool SceneReader::make_room(const Extent& extent, const Where& where, Context context, NodeId copied) {
    const std::string what = copied != no_node ? "this template copy" : "this object";
    if (model_.nodes.size() + extent.objects > limits::scene_objects) {
        errors_.add(where, fmt::format("{} takes scene {} past {} objects ({})", what, model_.index,
                                       limits::scene_objects, chain(context, copied)));
        stopped_ = true;
    } else if (bytes_ + extent.bytes > limits::scene_bytes) {
        errors_.add(where, fmt::format("{} takes scene {} past {} MiB of objects ({})", what, model_.index,
                                       limits::scene_bytes >> 20U, chain(context, copied)));
        stopped_ = true;
    }
    return !stopped_;
}

bool SceneReader::enter_include(const Where& where, const std::string& file) {
    std::vector<std::string> steps = include_stack_;
    steps.push_back(file);
    if (include_stack_.size() > limits::include_depth) {
        errors_.add(where, fmt::format("includes nest deeper than {} files here ({})", limits::include_depth,
                                       joined(steps)));
        return false;
    }
    if (++includes_ > limits::scene_includes) {
        errors_.add(where, fmt::format("this include takes scene {} past {} includes ({})", model_.index,
                                       limits::scene_includes, joined(steps)));
        stopped_ = true;
        return false;
    }
    return true;
}

}  // namespace engine::scene_data
