#pragma once
// Reads one scene file, with everything it includes and every template copy it makes, into a
// SceneModel, checking each key and value against the registry on the way. References are
// resolved after the whole file has been read, so they may point forwards.

#include <cstddef>
#include <map>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/registry.h"
#include "engine/scene_data/data_files.h"
#include "engine/scene_data/diagnostics.h"
#include "engine/scene_data/model.h"
#include "engine/scene_data/values.h"

namespace engine::scene_data {

class SceneReader {
public:
    SceneReader(const Registry& registry, DataFiles& files, Errors& errors)
        : registry_(registry), files_(files), errors_(errors) {}

    // The model is complete only if no error was added while reading it.
    SceneModel read(int index, const std::string& file);

private:
    struct Context {
        NodeId parent = no_node;
        bool in_template = false;
        std::size_t depth = 0;           // objects above the entries read here, across includes and copies
        NodeId template_root = no_node;  // inside a template: the template being made
    };
    // What copying a template's object and everything below it makes.
    struct Extent {
        std::size_t objects = 0;
        std::size_t bytes = 0;
        std::size_t height = 0;  // levels of objects, the top one included
    };

    void read_root(const Json& root, const Where& where);
    void read_materials(const Json& j, const Where& where);
    void read_entries(const Json& list, const Where& where, Context context);
    void read_entry(const Json& j, const Where& where, Context context);
    void read_include(const Json& j, const Where& where, Context context);
    void read_object(const Json& j, const Where& where, Context context);
    void read_copy(const Json& j, const Where& where, Context context);
    // A copy's values for objects below its top, by path relative to it ("Loop/WP_0").
    void read_overrides(const Json& j, const Where& where, const std::string& copy_path);
    // The keys every object shares with a template copy's overrides.
    void read_common(const Json& j, const Where& where, Node& node);
    [[nodiscard]] bool read_name(const Json& j, const Where& where, std::string& out);
    [[nodiscard]] std::optional<ComponentData> read_component(const Json& j, const Where& where);
    [[nodiscard]] std::optional<BindingData> read_binding(const Json& j, const Where& where, const TypeInfo& owner,
                                                          const EventInfo& event);

    // `bytes`: node_bytes(node), which the caller has at hand.
    NodeId add_node(Node node, const Where& name_where, std::size_t bytes);
    // What the entries below the object `id` read in: one level deeper, in the same template.
    [[nodiscard]] static Context child_context(NodeId id, Context context);
    void finish_root(NodeId id, Context context);
    void copy_below(NodeId source, NodeId copy, const std::string& from, const std::string& to, bool in_template);

    // The caps on what one scene may make (limits.h). False, after one error naming the chain of
    // includes and templates that led here, when `extent` does not fit; the rest of the scene is
    // then left unread.
    [[nodiscard]] bool make_room(const Extent& extent, const Where& where, Context context, NodeId copied);
    [[nodiscard]] bool enter_include(const Where& where, const std::string& file);
    [[nodiscard]] Extent extent_of(NodeId top) const;
    [[nodiscard]] std::string chain(Context context, NodeId copied) const;

    void resolve();
    void resolve_value(DataValue& value, bool report);
    [[nodiscard]] NodeId find_node(const std::string& path, const Where& where, bool report);

    // The parents that paths_ files the roots under.
    static constexpr NodeId scene_roots = no_node - 1;
    static constexpr NodeId template_roots = no_node - 2;

    const Registry& registry_;
    DataFiles& files_;
    Errors& errors_;
    SceneModel model_;
    // Each object by its parent and name; the roots of the scene and of the templates stand under
    // two parents of their own.
    // Looked up by a step of a path as it stands in the text, without a copy of it.
    struct PathLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const std::pair<NodeId, A>& a, const std::pair<NodeId, B>& b) const {
            return a.first != b.first ? a.first < b.first : std::string_view(a.second) < std::string_view(b.second);
        }
    };
    std::map<std::pair<NodeId, std::string>, NodeId, PathLess> paths_;
    std::map<std::string, NodeId, std::less<>> templates_;  // complete templates, by name
    std::map<NodeId, NodeId> first_copy_;                  // a template's root: the first template it copies
    std::vector<std::string> include_stack_;
    std::size_t includes_ = 0;  // expanded so far
    std::size_t bytes_ = 0;     // taken by the objects so far
    bool stopped_ = false;      // a cap was reached
};

}  // namespace engine::scene_data
