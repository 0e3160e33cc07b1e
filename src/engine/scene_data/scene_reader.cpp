#include "engine/scene_data/scene_reader.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "engine/scene_data/limits.h"
#include "engine/scene_data/reader_support.h"

namespace engine::scene_data {

namespace {

// A path written relative to the data folder, or nothing when it would leave it.
std::optional<std::string> inside_data_folder(const std::string& text) {
    // A ".." step is refused even where it would cancel out, as in "parts/../bus.json". The root
    // name test also catches a Windows path such as "C:bus.json", which is relative yet tied to a
    // drive.
    const std::filesystem::path path(text);
    if (text.empty() || path.is_absolute() || path.has_root_name()) {
        return std::nullopt;
    }
    for (const auto& part : path) {
        if (part == "..") {
            return std::nullopt;
        }
    }
    // "./bus.json" and "bus.json" both come out as "bus.json". The cycle check compares the
    // entries of include_stack_ as strings, so it relies on this one spelling.
    return path.lexically_normal().generic_string();
}

// A path inside a template, moved onto a copy of it: "template:Walker/Body" -> "/Walkers/W1/Body".
void move_path(std::string& path, const std::string& from, const std::string& to) {
    // The character after the prefix must be a slash: moving "template:Walker" leaves
    // "template:Walker2/Body" alone, though it starts with the same text. A path outside the
    // template matches neither branch, so a copy goes on pointing at the same outside object.
    if (path == from) {
        path = to;
    } else if (path.size() > from.size() && path.starts_with(from) && path[from.size()] == '/') {
        path = to + path.substr(from.size());
    }
}

// Just the two reference kinds are rewritten, so an ordinary string that happens to look like a
// path stays as written.
void move_paths(DataValue& value, const std::string& from, const std::string& to) {
    if (value.kind == DataValue::Kind::object || value.kind == DataValue::Kind::component) {
        move_path(value.text, from, to);
    }
    for (auto& item : value.items) {
        move_paths(item, from, to);
    }
}

// Covers field values, at any list depth, and the targets of event bindings. A new place for
// references in ComponentData must be moved here too, or copies would keep pointing into the
// template.
void move_paths(std::vector<ComponentData>& components, const std::string& from, const std::string& to) {
    for (auto& component : components) {
        for (auto& field : component.fields) {
            move_paths(field.value, from, to);
        }
        for (auto& event : component.events) {
            for (auto& binding : event.bindings) {
                move_path(binding.target, from, to);
            }
        }
    }
}

}  // namespace

SceneModel SceneReader::read(int index, const std::string& file) {
    // One reader may read several scenes in turn, so the state of the last one is cleared, the
    // counts behind the caps included. The stack starts with the scene's own file, so that an
    // include leading back to it counts as a cycle.
    model_ = SceneModel{};
    model_.index = index;
    paths_.clear();
    templates_.clear();
    first_copy_.clear();
    include_stack_ = {file};
    includes_ = 0;
    bytes_ = 0;
    stopped_ = false;
    const DataFiles::Read r = files_.read(file);
    if (r.missing) {
        errors_.add_file(file, "cannot read the file");
    }
    if (r.json != nullptr) {
        read_root(*r.json, Where{file, ""});
        // Past a cap the scene is incomplete: its references would report objects never read.
        if (!stopped_) {
            resolve();
        }
    }
    // model_ is a member, so a plain return would copy it. The next read starts from a fresh
    // SceneModel, so nothing depends on what the move leaves behind.
    return std::move(model_);
}

void SceneReader::read_root(const Json& root, const Where& where) {
    if (!root.is_object()) {
        errors_.add(where, fmt::format("expected a scene object, found {}", found(root)));
        return;
    }
    // The schema closes its objects as well, so a key added to one of these lists must also be
    // added in make_schema.
    check_keys(root, where, {"$schema", "scene", "sky", "materials", "templates", "objects"}, errors_);
    if (const Json* schema = member(root, "$schema")) {
        std::string ignored;
        (void)read_string(*schema, where / "$schema", errors_, ignored);
    }
    if (const Json* scene = member(root, "scene")) {
        std::int32_t number = 0;
        // The index passed in stays in force; the file's number is only checked against it, and
        // only when it could be read, so a value that is no integer is not also called a mismatch.
        if (read_int(*scene, where / "scene", errors_, number) && number != model_.index) {
            errors_.add(where / "scene",
                        fmt::format("the file name says scene {}, but the file says {}", model_.index, number));
        }
    } else {
        errors_.add(where, "missing key \"scene\"");
    }
    // Materials first: fields and the sky name them wherever they stand in the file.
    if (const Json* materials = member(root, "materials")) {
        read_materials(*materials, where / "materials");
    }
    if (const Json* sky = member(root, "sky")) {
        std::string name;
        if (read_string(*sky, where / "sky", errors_, name)) {
            if (model_.materials.contains(name)) {
                model_.sky = name;
            } else {
                errors_.add(where / "sky", fmt::format("no material {} in \"materials\"", quote(name)));
            }
        }
    }
    // Templates before objects, so that objects may copy any of them.
    if (const Json* templates = member(root, "templates")) {
        // Templates go through the same entry code as objects and into the same node list;
        // in_template marks them and files their roots apart. A template can copy only those
        // finished before it, because finish_root registers each one after its children.
        read_entries(*templates, where / "templates", Context{.in_template = true});
    }
    if (const Json* objects = member(root, "objects")) {
        read_entries(*objects, where / "objects", Context{});
    }
}

void SceneReader::read_materials(const Json& j, const Where& where) {
    if (!j.is_object()) {
        errors_.add(where, fmt::format("expected an object of materials by name, found {}", found(j)));
        return;
    }
    for (const auto& [name, entry] : j.items()) {
        const Where at = where / name;
        Material material;
        material.name = name;
        if (!entry.is_object()) {
            errors_.add(at, fmt::format("expected a material object, found {}", found(entry)));
            continue;
        }
        check_keys(entry, at, {"color", "texture", "texture_offset"}, errors_);
        if (const Json* color = member(entry, "color")) {
            (void)read_color(*color, at / "color", errors_, material.color);
        }
        if (const Json* texture = member(entry, "texture")) {
            (void)read_string(*texture, at / "texture", errors_, material.texture);
        }
        if (const Json* offset = member(entry, "texture_offset")) {
            // The size is tested before the elements are indexed, and their type before
            // get<float>, which throws on a string.
            const bool pair = offset->is_array() && offset->size() == 2 && (*offset)[0].is_number() &&
                              (*offset)[1].is_number();
            if (pair) {
                material.texture_offset = {(*offset)[0].get<float>(), (*offset)[1].get<float>()};
            } else {
                errors_.add(at / "texture_offset", fmt::format("expected an offset [u, v], found {}", found(*offset)));
            }
        }
        // A material with a bad value is still stored under its name, so the sky does not add a
        // second error by naming it.
        model_.materials.emplace(name, std::move(material));
    }
}

void SceneReader::read_entries(const Json& list, const Where& where, Context context) {
    if (!list.is_array()) {
        errors_.add(where, fmt::format("expected a list of objects, found {}", found(list)));
        return;
    }
    // Testing stopped_ for each entry lets a cap reached deep in one child end the lists around it
    // too.
    for (std::size_t i = 0; i < list.size() && !stopped_; ++i) {
        read_entry(list[i], where / i, context);
    }
}

// The first matching key decides: an entry with both "include" and "template" is taken as an
// include, whose key check then refuses "template". The schema's "entry" definition tests in the
// same order.
void SceneReader::read_entry(const Json& j, const Where& where, Context context) {
    if (stopped_) {
        return;
    }
    if (!j.is_object()) {
        errors_.add(where, fmt::format("expected an object, found {}", found(j)));
    } else if (j.contains("include")) {
        read_include(j, where, context);
    } else if (j.contains("template")) {
        read_copy(j, where, context);
    } else {
        read_object(j, where, context);
    }
}

void SceneReader::read_include(const Json& j, const Where& where, Context context) {
    check_keys(j, where, {"include"}, errors_, "an include has no other keys");
    std::string text;
    if (!read_string(j["include"], where / "include", errors_, text)) {
        return;
    }
    // Opening the file would cut the path at the NUL and read another file.
    if (text.find('\0') != std::string::npos) {
        errors_.add(where / "include", fmt::format("{} holds a NUL character, which no path can", quote(text)));
        return;
    }
    const std::optional<std::string> file = inside_data_folder(text);
    if (!file) {
        errors_.add(where / "include",
                    fmt::format("{} is not a path inside the data folder (relative, without \"..\")", quote(text)));
        return;
    }
    if (const auto seen = std::find(include_stack_.begin(), include_stack_.end(), *file); seen != include_stack_.end()) {
        std::string chain;
        for (auto it = seen; it != include_stack_.end(); ++it) {
            chain += cut(*it) + " -> ";
        }
        errors_.add(where / "include", fmt::format("include cycle: {}{}", chain, cut(*file)));
        return;
    }
    if (!enter_include(where / "include", *file)) {
        return;
    }
    const DataFiles::Read r = files_.read(*file);
    if (r.missing) {
        errors_.add(where / "include", fmt::format("cannot read {}", quote(*file)));
    } else if (!r.refused.empty()) {
        errors_.add(where / "include", fmt::format("cannot use {}: {}", quote(*file), r.refused));
    }
    if (r.json == nullptr) {
        return;
    }
    include_stack_.push_back(*file);
    const Where top{*file, ""};
    if (r.json->is_array()) {
        read_entries(*r.json, top, context);
    } else if (r.json->is_object()) {
        read_entry(*r.json, top, context);
    } else {
        errors_.add(top, fmt::format("expected an object or a list of objects, found {}", found(*r.json)));
    }
    include_stack_.pop_back();
}

bool SceneReader::read_name(const Json& j, const Where& where, std::string& out) {
    if (!read_string(j, where, errors_, out)) {
        return false;
    }
    // Names are the steps of a path; "/" and ":" would make paths ambiguous.
    if (out.empty() || out.find_first_of("/:") != std::string::npos) {
        errors_.add(where, fmt::format("a name must not be empty or contain \"/\" or \":\", found {}", quote(out)));
        return false;
    }
    return true;
}

// An absent key leaves the node's value alone. For a plain object that is the default of Node; for
// a copy or an override the node already holds the template's values, so only the given keys
// change. Unknown keys go unnoticed here, so callers run check_keys first.
void SceneReader::read_common(const Json& j, const Where& where, Node& node) {
    if (const Json* tag = member(j, "tag")) {
        node.tag_where = where / "tag";
        (void)read_string(*tag, node.tag_where, errors_, node.tag);
    }
    if (const Json* layer = member(j, "layer")) {
        (void)read_int(*layer, where / "layer", errors_, node.layer);
    }
    if (const Json* active = member(j, "active")) {
        (void)read_bool(*active, where / "active", errors_, node.active);
    }
    if (const Json* position = member(j, "position")) {
        (void)read_vector(*position, where / "position", errors_, node.position);
    }
    if (const Json* rotation = member(j, "rotation")) {
        (void)read_vector(*rotation, where / "rotation", errors_, node.rotation);
    }
    if (const Json* scale = member(j, "scale")) {
        (void)read_vector(*scale, where / "scale", errors_, node.scale);
    }
}

void SceneReader::read_object(const Json& j, const Where& where, Context context) {
    // depth counts the objects above this one, which itself sits on level depth + 1. Were the
    // limit 8, depth 7 would be the last one accepted.
    if (context.depth >= limits::hierarchy_depth) {
        errors_.add(where, fmt::format("objects nest deeper than {} levels here (includes and template copies count)",
                                       limits::hierarchy_depth));
        return;
    }
    check_keys(j, where,
               {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"},
               errors_);
    Node node;
    node.parent = context.parent;
    node.is_template = context.in_template;
    const Where name_at = where / "name";
    if (const Json* name = member(j, "name")) {
        (void)read_name(*name, name_at, node.name);
    } else {
        errors_.add(where, "missing key \"name\"");
    }
    read_common(j, where, node);
    std::vector<ComponentData> components;
    if (const Json* list = member(j, "components")) {
        if (!list->is_array()) {
            errors_.add(where / "components", fmt::format("expected a list of components, found {}", found(*list)));
        } else {
            const Where components_at = where / "components";
            components.reserve(list->size());
            for (std::size_t i = 0; i < list->size(); ++i) {
                if (auto c = read_component((*list)[i], components_at / i)) {
                    components.push_back(std::move(*c));
                }
            }
        }
    }
    node.components = std::move(components);
    // Measured once the components are in and before the node is moved away; make_room and
    // add_node need the same number. Children are charged for separately when they are read.
    const std::size_t bytes = node_bytes(node);
    if (!make_room(Extent{1, bytes, 1}, where, context, no_node)) {
        return;
    }
    // The object must be in the model before its children are read: they take its id as their
    // parent, and get paths only if it has one.
    const NodeId id = add_node(std::move(node), name_at, bytes);
    if (const Json* children = member(j, "children")) {
        read_entries(*children, where / "children", child_context(id, context));
    }
    finish_root(id, context);
}

void SceneReader::read_copy(const Json& j, const Where& where, Context context) {
    check_keys(j, where,
               {"template", "name", "position", "rotation", "scale", "active", "tag", "layer", "overrides", "children"},
               errors_,
               "a template copy sets only name, position, rotation, scale, active, tag, layer, overrides and children");
    std::string template_name;
    if (!read_string(j["template"], where / "template", errors_, template_name)) {
        return;
    }
    const auto found_template = templates_.find(template_name);
    if (found_template == templates_.end()) {
        errors_.add(where / "template", fmt::format("unknown template {}", quote(template_name)));
        return;
    }
    // Registered templates are complete, so the source is never the template now being made, and
    // the recursion in copy_below ends.
    const NodeId source = found_template->second;
    const Extent extent = extent_of(source);
    // A template three levels high, copied at depth 2, fills levels 3 to 5, so depth plus height
    // is the deepest level reached.
    if (context.depth + extent.height > limits::hierarchy_depth) {
        errors_.add(where, fmt::format("this copy of {} puts objects deeper than {} levels (includes and template "
                                       "copies count)",
                                       quote(template_name), limits::hierarchy_depth));
        return;
    }
    // The whole tree is charged for at once, so a copy is either made in full or not begun.
    if (!make_room(extent, where, context, source)) {
        return;
    }
    // Taken by value, because add_node appends to model_.nodes and may move its storage. The child
    // ids are dropped since they belong to the template; copy_below fills in the copy's own.
    Node node = model_.nodes[source];
    const std::string from = path_of(model_, source);
    node.parent = context.parent;
    node.is_template = context.in_template;
    node.copied = true;
    node.children.clear();
    // Without a "name" key the copy keeps the template's name. A name that is given but fails is
    // cleared, so that the copy is not filed under the template's name instead.
    if (const Json* name = member(j, "name")) {
        if (!read_name(*name, where / "name", node.name)) {
            node.name.clear();
        }
    }
    read_common(j, where, node);
    const std::size_t bytes = node_bytes(node);
    const NodeId id = add_node(std::move(node), member(j, "name") != nullptr ? where / "name" : where, bytes);
    // try_emplace keeps the first template that a root copies. When the copy is itself the top of
    // the template, child_context gives its own id as the root.
    if (context.in_template) {
        first_copy_.try_emplace(child_context(id, context).template_root, source);
    }
    // The new path is known only after add_node has given the copy its place; references within
    // the template can then be turned to the copy.
    const std::string to = path_of(model_, id);
    move_paths(model_.nodes[id].components, from, to);
    // The order counts: overrides look up the objects that copy_below has just added, and the
    // extra children are read later, so an override cannot reach them.
    copy_below(source, id, from, to, context.in_template);
    if (const Json* overrides = member(j, "overrides")) {
        read_overrides(*overrides, where / "overrides", to);
    }
    // Extra children come after the template's own, so the copy's objects keep the template's order.
    if (const Json* children = member(j, "children")) {
        read_entries(*children, where / "children", child_context(id, context));
    }
    finish_root(id, context);
}

void SceneReader::read_overrides(const Json& j, const Where& where, const std::string& copy_path) {
    if (!j.is_object()) {
        errors_.add(where, fmt::format("expected an object of overrides by path below the copy, found {}", found(j)));
        return;
    }
    for (const auto& [below, entry] : j.items()) {
        const Where at = where / below;
        // For the copy "/Walkers/W1", the key "Loop/WP_0" looks up "/Walkers/W1/Loop/WP_0". A copy
        // without a path has its overrides skipped silently. The search itself does not report, as
        // the error below names both the object and the copy.
        const NodeId node = copy_path.empty() ? no_node : find_node(fmt::format("{}/{}", copy_path, below), at, false);
        if (node == no_node) {
            if (!copy_path.empty()) {
                errors_.add(at, fmt::format("no object {} below the copy {}", quote(below), quote(copy_path)));
            }
            continue;
        }
        if (!entry.is_object()) {
            errors_.add(at, fmt::format("expected an object of values to set, found {}", found(entry)));
            continue;
        }
        check_keys(entry, at, {"position", "rotation", "scale", "active", "tag", "layer"}, errors_,
                   "an override sets only position, rotation, scale, active, tag and layer");
        read_common(entry, at, model_.nodes[node]);
    }
}

void SceneReader::copy_below(NodeId source, NodeId copy, const std::string& from, const std::string& to,
                             bool in_template) {
    // A reference into the node would dangle once add_node makes model_.nodes grow and move.
    const std::vector<NodeId> children = model_.nodes[source].children;  // the list grows below
    for (const NodeId child : children) {
        Node node = model_.nodes[child];
        node.parent = copy;
        node.is_template = in_template;
        node.copied = true;
        node.children.clear();
        // from and to stay the tops of the template and the copy at every level, so a reference
        // from one branch to another is moved as well.
        move_paths(node.components, from, to);
        const std::size_t bytes = node_bytes(node);
        const NodeId id = add_node(std::move(node), Where{}, bytes);
        copy_below(child, id, from, to, in_template);
    }
}

NodeId SceneReader::add_node(Node node, const Where& name_where, std::size_t bytes) {
    // An id is a position in model_.nodes. Nodes are only appended, so ids stay valid for the
    // whole read while references to nodes do not.
    const NodeId id = model_.nodes.size();
    // An object without a readable name (or with a taken one) has no path, nor has anything below
    // it: one error at the cause, none for its children.
    const bool parent_addressable = node.parent == no_node || model_.nodes[node.parent].addressable;
    node.addressable = false;
    if (!node.name.empty() && parent_addressable) {
        // Roots are filed under one of two reserved ids, so a template and a scene object may
        // share a name. On a clash emplace changes nothing, and the first object keeps the path.
        const NodeId under = node.parent != no_node ? node.parent : node.is_template ? template_roots : scene_roots;
        node.addressable = paths_.emplace(std::make_pair(under, node.name), id).second;
        // Below a template copy (no place of its own) a clash repeats one already reported at the
        // template.
        if (!node.addressable && !name_where.file.empty()) {
            // Put together by hand, since the node is not in the model yet and path_of works from
            // an id.
            const std::string path =
                (node.parent == no_node ? std::string(node.is_template ? template_prefix : "/")
                                        : path_of(model_, node.parent) + "/") +
                node.name;
            errors_.add(name_where, fmt::format("{} names two objects; siblings need distinct names", quote(path)));
        }
    }
    if (node.parent != no_node) {
        model_.nodes[node.parent].children.push_back(id);
    }
    bytes_ += bytes;
    model_.nodes.push_back(std::move(node));
    return id;
}

SceneReader::Context SceneReader::child_context(NodeId id, Context context) {
    // An entry without a parent is a root, so inside a template its own id becomes template_root;
    // deeper entries inherit it.
    const NodeId root = context.parent == no_node ? id : context.template_root;
    return Context{id, context.in_template, context.depth + 1, context.in_template ? root : no_node};
}

void SceneReader::finish_root(NodeId id, Context context) {
    // Called after the children are read, so a template that tries to copy itself finds its name
    // unknown. A second template with a taken name has no path and is not registered.
    const Node& node = model_.nodes[id];
    if (context.in_template && context.parent == no_node && node.addressable) {
        templates_.emplace(node.name, id);
    }
}

}  // namespace engine::scene_data
