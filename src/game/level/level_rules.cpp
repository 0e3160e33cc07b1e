/*
 * Checks loaded scene data against what the bus game needs, before any of it is played, and adds a
 * message with its place for each thing that is wrong. `check` runs the same rules in turn on each
 * scene of the library; they only read the scene and share nothing but the error list, so their
 * order affects only the order of the messages. The tag rule and the table rules look at a scene
 * of any kind, while those about levels, triggers, street lights and sounds stay silent unless
 * `with_game_play` finds a GamePlay component. Field names are asked of the registry through
 * member pointers, and trigger tags come largely from Player's own table, so the rules follow the
 * game code.
 */
#include "game/level/level_rules.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/components/audio_source.h"
#include "engine/components/subtitle.h"
#include "engine/scene_data/suggest.h"
#include "game/level/game_play.h"
#include "game/level/player.h"

namespace game::level_rules {

namespace {

using engine::scene_data::ComponentData;
using engine::scene_data::DataValue;
using engine::scene_data::FieldSetting;
using engine::scene_data::Node;
using engine::scene_data::NodeId;
using engine::scene_data::no_node;
using engine::scene_data::quote;
using engine::scene_data::Where;

// Tags are compared letter for letter with the nodes' tags, so these must stay spelled as the
// scenes write them.
constexpr std::string_view pick_tag = "Pick_Point";
constexpr std::string_view end_tag = "End_Point";
constexpr std::string_view check_tag = "Check_Point";
constexpr std::string_view middle_3_tag = "Middle_TimeLine_3";

// Collects the tags a node may carry. The list holds views and copies no text, so the tags'
// storage must outlive it.
std::vector<std::string_view> known_tags() {
    std::vector<std::string_view> tags;
    for (const auto& row : Player::trigger_table()) {
        tags.push_back(row.tag);
    }
    // These two come from Player's constants and not from the table's rows. A tag that the game
    // uses outside the table has to be added here by hand, or `tags_are_known` reports each node
    // that carries it.
    tags.push_back(Player::water_tag);
    tags.push_back(Player::vehicle_tag);
    // The engine's: the default tag, and the one the main camera is found by.
    tags.emplace_back("Untagged");
    tags.emplace_back("MainCamera");
    return tags;
}

// The result of a search. Test `component` for null to learn whether something was found; it
// points into the scene's own data and is good only while the scene stays unchanged.
struct Found {
    NodeId node = no_node;
    const ComponentData* component = nullptr;
};

// The first component of the type outside the templates.
Found find_component(const SceneModel& scene, std::string_view type) {
    // Nodes are tried in id order and the search stops at the first match, so a second component
    // of the same type in a scene is not seen by the rules that start from here.
    for (NodeId id = 0; id < scene.nodes.size(); ++id) {
        const Node& node = scene.nodes[id];
        for (const ComponentData& c : node.components) {
            if (!node.is_template && c.type->name == type) {
                return {id, &c};
            }
        }
    }
    return {};
}

// Finds a setting by its registry name. Null means the component does not write the field at all,
// which callers keep apart from a field that is written but empty.
const FieldSetting* field(const ComponentData& component, std::string_view name) {
    const auto it = std::find_if(component.fields.begin(), component.fields.end(),
                                 [&](const FieldSetting& f) { return f.field->name == name; });
    return it != component.fields.end() ? &*it : nullptr;
}

// A node is a trigger volume when a component on it, of whatever type, sets `is_trigger` to true.
// An unset field or a value that is not a bool counts as no trigger. Whether the node is active
// plays no part, so volumes that are off at the start are found too.
bool is_volume(const Node& node) {
    return std::any_of(node.components.begin(), node.components.end(), [](const ComponentData& c) {
        const FieldSetting* trigger = field(c, "is_trigger");
        const bool* on = trigger != nullptr ? trigger->value.plain.as<bool>() : nullptr;
        return on != nullptr && *on;
    });
}


// Climbs from the node to the top of its tree, because one inactive parent is enough to keep
// everything below it off. For `no_node` the loop never runs and the answer is true, so check the
// reference before asking.
bool on_at_start(const SceneModel& scene, NodeId node) {
    for (NodeId p = node; p != no_node; p = scene.nodes[p].parent) {
        if (!scene.nodes[p].active || scene.nodes[p].is_template) {
            return false;
        }
    }
    return true;
}

// The trigger volumes at or below `root` (the whole scene without one), templates left out.
std::vector<NodeId> volumes(const SceneModel& scene, NodeId root = no_node) {
    std::vector<NodeId> found;
    for (NodeId id = 0; id < scene.nodes.size(); ++id) {
        const Node& node = scene.nodes[id];
        // The root is compared by itself as well as through `is_below`, so a volume that sits
        // directly on the root object counts as part of it.
        if (!node.is_template && is_volume(node) && (root == no_node || id == root || engine::scene_data::is_below(scene, id, root))) {
            found.push_back(id);
        }
    }
    return found;
}

// The place given for faults that belong to no single line, such as a tag that is on no volume;
// scene 3 gives "scene3.json".
std::string scene_file(const SceneModel& scene) { return fmt::format("scene{}.json", scene.index); }

// Where a node's tag is written, or the scene file when it never was.
Where tag_place(const SceneModel& scene, const Node& node) {
    return node.tag_where.file.empty() ? Where{scene_file(scene), ""} : node.tag_where;
}

// Runs `rule` when the scene has the level controller.
void with_game_play(const SceneModel& scene, const std::function<void(const ComponentData&)>& rule) {
    if (const Found play = find_component(scene, GamePlay::type_name); play.component != nullptr) {
        rule(*play.component);
    }
}

// The registry's name of a field of the level controller, asked through its member, so that a
// renamed field cannot quietly turn a rule off: the rules read whatever the registry calls it.
template <class M>
std::string play_name(const ComponentData& play, M GamePlay::*member) {
    static const GamePlay layout;  // only where its members live is read, never their values
    // The object's address and the member's address together tell the registry which field is
    // meant, so any GamePlay object would serve. The static one is built once, on the first call
    // for each member type.
    return play.type->name_of(&layout, &(layout.*member));
}

// Chosen over the lookup by name when the second argument is a member pointer. The component must
// be a GamePlay, since the name is looked up in that component's own type.
template <class M>
const FieldSetting* field(const ComponentData& play, M GamePlay::*member) {
    return field(play, play_name(play, member));
}

// "GamePlay.Levels", as the error lines name a field.
template <class M>
std::string play_label(const ComponentData& play, M GamePlay::*member) {
    return fmt::format("{}.{}", play.type->name, play_name(play, member));
}

// Null covers both an unset field and one whose value is not a list, so callers need one test. A
// list with no entries is returned as an empty vector, not as null.
template <class M>
const std::vector<DataValue>* table(const ComponentData& play, M GamePlay::*member) {
    const FieldSetting* f = field(play, member);
    return f != nullptr && f->value.kind == DataValue::Kind::list ? &f->value.items : nullptr;
}


// Each table the type requires a number of entries of and the component leaves unset: the game
// reads every entry, so a missing table is no smaller fault than an empty entry.
void tables_are_set(const SceneModel& scene, NodeId node, const ComponentData& c, Errors& errors) {
    // Walks the type's registered fields and not the component's settings, because a field that
    // was left out has no setting to come across.
    for (const engine::FieldInfo& f : c.type->fields) {
        // Zero means the type demands no number of entries. Only presence is tested here; the
        // entries themselves are the next function's concern.
        if (f.required_entries == 0 || field(c, f.name) != nullptr) {
            continue;
        }
        errors.add(engine::scene_data::place_of(scene, c),
                   fmt::format("{}.{} is not set on {}; it needs {} entries and the game reads every one",
                               c.type->name, f.name, path_of(scene, node), f.required_entries));
    }
}

// Each entry of the component's tables names something.
void entries_are_set(const ComponentData& c, Errors& errors) {
    // Each empty entry gets its own message at its own place. The index counts from 0, as the
    // table does, while messages that speak of a level number count from 1: entry 4 belongs to
    // level 5.
    for (const FieldSetting& f : c.fields) {
        if (f.field->required_entries == 0) {
            continue;
        }
        for (std::size_t i = 0; i < f.value.items.size(); ++i) {
            if (f.value.items[i].null) {
                errors.add(f.value.items[i].where, fmt::format("{}.{} entry {} is empty; the game reads every entry",
                                                               c.type->name, f.field->name, i));
            }
        }
    }
}

}  // namespace

// Holds each node's tag, templates included, against the known ones. A misspelt tag would match no
// trigger rule, and nothing in play would tell of it.
void tags_are_known(const SceneModel& scene, Errors& errors) {
    const std::vector<std::string_view> known = known_tags();
    for (const Node& node : scene.nodes) {
        if (std::find(known.begin(), known.end(), node.tag) != known.end()) {
            continue;
        }
        // The suggestion may be empty when no known tag is near enough; the message then says who
        // was asked instead of offering a bad guess.
        const auto guess = engine::scene_data::nearest_name(node.tag, known);
        errors.add(tag_place(scene, node),
                   guess ? fmt::format("unknown tag {}; did you mean {}?", quote(node.tag), quote(*guess))
                         : fmt::format("unknown tag {}: neither the bus's trigger table nor the engine knows it",
                                       quote(node.tag)));
    }
}

// The reverse of the tag rule: here the table's tags are looked for among the scene's volumes. One
// volume anywhere in the scene is enough for a tag; what each level needs is checked by
// `each_level_has_its_stops`.
void every_trigger_is_placed(const SceneModel& scene, Errors& errors) {
    with_game_play(scene, [&](const ComponentData&) {
        std::vector<std::string_view> placed;
        for (const NodeId v : volumes(scene)) {
            placed.emplace_back(scene.nodes[v].tag);
        }
        std::vector<std::string_view> wanted;
        for (const auto& row : Player::trigger_table()) {
            wanted.push_back(row.tag);
        }
        // Water is wanted besides the table's rows. The vehicle tag is known to the tag rule but
        // not demanded here, so a scene without such a volume passes.
        wanted.push_back(Player::water_tag);
        for (const std::string_view tag : wanted) {
            if (std::find(placed.begin(), placed.end(), tag) == placed.end()) {
                errors.add(Where{scene_file(scene), ""},
                           fmt::format("no trigger volume is tagged \"{}\"; the bus's rule for it never runs", tag));
            }
        }
    });
}

// For each entry of `Levels`, counts the tagged volumes in that level's tree, then checks that the
// pickup and finish volumes stand under the parking objects the level switches them with.
void each_level_has_its_stops(const SceneModel& scene, Errors& errors) {
    with_game_play(scene, [&](const ComponentData& play) {
        const auto* levels = table(play, &GamePlay::Levels);
        const auto* starts = table(play, &GamePlay::Start_Parking_Point);
        const auto* ends = table(play, &GamePlay::End_Parking_Point);
        if (levels == nullptr) {
            errors.add(engine::scene_data::place_of(scene, play),
                       fmt::format("{} is not set, so no level has its pickup and finish; none could be won",
                                   play_label(play, &GamePlay::Levels)));
            return;
        }
        const std::string start_name = play_name(play, &GamePlay::Start_Parking_Point);
        const std::string end_name = play_name(play, &GamePlay::End_Parking_Point);
        for (std::size_t level = 0; level < levels->size(); ++level) {
            const DataValue& root = (*levels)[level];
            if (root.null || root.node == no_node) {
                continue;  // an empty entry is the table rule's to report
            }
            // Groups the level's volumes by tag once, for all the counts below. `std::less<>` lets
            // the map be searched with a string view without building a string for each lookup.
            std::map<std::string, std::vector<NodeId>, std::less<>> by_tag;
            for (const NodeId v : volumes(scene, root.node)) {
                by_tag[scene.nodes[v].tag].push_back(v);
            }
            const std::string path = path_of(scene, root.node);
            auto count_of = [&](std::string_view tag) {
                const auto it = by_tag.find(tag);
                return it != by_tag.end() ? it->second.size() : 0U;
            };
            // Both too few and too many are faults. With two "Pick_Point" volumes under `Levels`
            // entry 2, n is 2 and the message names level 3.
            for (const std::string_view tag : {pick_tag, end_tag}) {
                if (const std::size_t n = count_of(tag); n != 1) {
                    errors.add(root.where, fmt::format("level {} ({}) has {} trigger volumes tagged \"{}\"; it needs "
                                                       "exactly one",
                                                       level + 1, path, n, tag));
                }
            }
            // Unlike the pickup and the finish, a level may have several check points; only having
            // none is a fault.
            if (count_of(check_tag) == 0) {
                errors.add(root.where, fmt::format("level {} ({}) has no trigger volume tagged \"{}\"", level + 1, path,
                                                   check_tag));
            }
            // Compares a tag's volumes with this level's entry in a parking table, and places the
            // message at the volume's tag, not at the table.
            auto inside = [&](std::string_view tag, const std::vector<DataValue>* parking, std::string_view table_name) {
                // With no table, no entry for this level, an entry that names no object or no
                // volume of the tag, there is nothing to compare. The size test must come before
                // the index, and the count test is what allows the map lookup below to be used
                // without checking for its end.
                if (parking == nullptr || level >= parking->size() || (*parking)[level].node == no_node ||
                    count_of(tag) == 0) {
                    return;
                }
                const NodeId point = (*parking)[level].node;
                for (const NodeId v : by_tag.find(tag)->second) {
                    // The level switches the volume by switching the parking object, and that
                    // reaches only what hangs below it in the tree. A volume elsewhere would not
                    // follow.
                    if (!engine::scene_data::is_below(scene, v, point)) {
                        errors.add(tag_place(scene, scene.nodes[v]),
                                   fmt::format("the \"{}\" volume {} stands outside {} entry {} ({}), which the "
                                               "level switches it with",
                                               tag, path_of(scene, v), table_name, level, path_of(scene, point)));
                    }
                }
            };
            inside(pick_tag, starts, start_name);
            inside(end_tag, ends, end_name);
        }
    });
}

// Checks the object of `Middle_trigger_3`: it must be set, stand outside the level trees, be on at
// the start with all its parents, and hold a volume with the cut-scene's tag. Only a missing
// reference ends the rule early; the other checks all run, so one pass can report several faults.
void middle_trigger_3_stands_apart(const SceneModel& scene, Errors& errors) {
    with_game_play(scene, [&](const ComponentData& play) {
        const FieldSetting* trigger = field(play, &GamePlay::Middle_trigger_3);
        if (trigger == nullptr || trigger->value.null || trigger->value.node == no_node) {
            // An unset field has no place of its own, so the message then points at the component.
            errors.add(trigger != nullptr ? trigger->value.where : engine::scene_data::place_of(scene, play),
                       fmt::format("{} names no object; skipping middle cut-scene 3 in level 2 needs it",
                                   play_label(play, &GamePlay::Middle_trigger_3)));
            return;
        }
        const NodeId node = trigger->value.node;
        const auto* levels = table(play, &GamePlay::Levels);
        // Without a `Levels` table the loop does not run, and the checks after it still do.
        // `each_level_has_its_stops` reports the missing table.
        for (std::size_t level = 0; levels != nullptr && level < levels->size(); ++level) {
            const NodeId root = (*levels)[level].node;
            if (root != no_node && (node == root || engine::scene_data::is_below(scene, node, root))) {
                errors.add(trigger->value.where,
                           fmt::format("{} stands inside level {}; it must stand outside every level",
                                       path_of(scene, node), level + 1));
            }
        }
        if (!on_at_start(scene, node)) {
            errors.add(trigger->value.where, fmt::format("{} is off at the start; the bus could never enter it",
                                                         path_of(scene, node)));
        }
        // The volume may be the object itself or anything below it, and one with the tag is
        // enough.
        const auto inner = volumes(scene, node);
        if (std::none_of(inner.begin(), inner.end(), [&](NodeId v) { return scene.nodes[v].tag == middle_3_tag; })) {
            errors.add(trigger->value.where, fmt::format("{} holds no trigger volume tagged \"{}\"",
                                                         path_of(scene, node), middle_3_tag));
        }
    });
}

// The first part goes through the components of each node outside the templates, not just the
// controller, so a table that any type registers with a required number of entries is covered
// without a change here.
void per_level_tables_are_complete(const SceneModel& scene, Errors& errors) {
    for (NodeId id = 0; id < scene.nodes.size(); ++id) {
        const Node& node = scene.nodes[id];
        if (node.is_template) {
            continue;
        }
        for (const ComponentData& c : node.components) {
            tables_are_set(scene, id, c, errors);
            entries_are_set(c, errors);
        }
    }
    with_game_play(scene, [&](const ComponentData& play) {
        // Street lights are one list for the whole scene, not one entry per level, so they are
        // asked only for at least one entry. An unset field and an empty list get the same
        // message.
        const FieldSetting* lights = field(play, &GamePlay::Street_Lights);
        if (lights == nullptr || lights->value.items.empty()) {
            errors.add(lights != nullptr ? lights->value.where : engine::scene_data::place_of(scene, play),
                       fmt::format("{} is empty; day, night and rain switch the street lights",
                                   play_label(play, &GamePlay::Street_Lights)));
        }
    });
}

namespace {

// One sound a component of the bus or the controller plays: the field that names it, the entry
// of the field, and the audio source it leads to (nullptr when it leads nowhere).
struct SoundRef {
    std::string_view owner;
    const ComponentData& component;
    const FieldSetting& field;
    const DataValue& ref;
    const ComponentData* audio = nullptr;
};

// Calls `visit` once for each audio reference that the controller and the bus's Player component
// write, one per entry for lists. Both owners are looked at only in a scene with the controller,
// and a field that was never written is not visited.
void for_each_sound(const SceneModel& scene, const std::function<void(const SoundRef&)>& visit) {
    with_game_play(scene, [&](const ComponentData&) {
        for (const std::string_view type :
             {std::string_view(GamePlay::type_name), std::string_view(Player::type_name)}) {
            const Found owner = find_component(scene, type);
            if (owner.component == nullptr) {
                continue;
            }
            for (const FieldSetting& f : owner.component->fields) {
                // Sound fields are picked by their registered type, not by name, so a newly
                // registered one is visited without being listed here.
                if (f.field->type.kind != engine::ValueKind::component ||
                    f.field->type.ref_type != engine::AudioSource::type_name) {
                    continue;
                }
                std::vector<const DataValue*> refs;
                // A single reference is treated as a list of one, so the lookup below is written
                // only once.
                if (f.value.kind == DataValue::Kind::list) {
                    for (const DataValue& item : f.value.items) {
                        refs.push_back(&item);
                    }
                } else {
                    refs.push_back(&f.value);
                }
                for (const DataValue* ref : refs) {
                    const ComponentData* audio = nullptr;
                    // A reference that leads nowhere is still passed on, with `audio` null,
                    // because `sounds_exist` has to report it.
                    if (!ref->null && ref->node != no_node) {
                        const Node& source = scene.nodes[ref->node];
                        std::size_t skip = ref->ordinal;  // "/Sounds:AudioSource#1" is the second one
                        // The count goes down only on audio sources, since `&&` skips the
                        // decrement for other components. With ordinal 1 the first source sees 1
                        // and is passed over, leaving 0, and the second sees 0 and is taken.
                        const auto it = std::find_if(source.components.begin(), source.components.end(),
                                                     [&](const ComponentData& c) {
                                                         return c.type->name == engine::AudioSource::type_name &&
                                                                skip-- == 0;
                                                     });
                        audio = it != source.components.end() ? &*it : nullptr;
                    }
                    visit(SoundRef{type, *owner.component, f, *ref, audio});
                }
            }
        }
    });
}

// The registry's name of a field of the bus's trigger component, asked through its member.
template <class M>
std::string player_name(const ComponentData& player, M Player::*member) {
    static const Player layout;  // only where its members live is read, never their values
    return player.type->name_of(&layout, &(layout.*member));
}

// Whether the sound is somebody speaking: every narration and voice line of the bus, and the
// controller's seat-belt announcement. The water's splash is the bus's one plain effect; the
// controller's other sources are effects and music.
bool speaks(const SoundRef& sound, const ComponentData& play) {
    // The two owners have opposite defaults: a sound field added to Player counts as speech and
    // will need a subtitle, while one added to GamePlay does not, until it is named here.
    const std::string& name = sound.field.field->name;
    if (sound.owner == Player::type_name) {
        return name != player_name(sound.component, &Player::Water_sound);
    }
    return name == play_name(play, &GamePlay::Seat_belt_sound);
}

}  // namespace

// Each sound reference must lead to an audio source whose clip is a non-empty string.
void sounds_exist(const SceneModel& scene, Errors& errors) {
    for_each_sound(scene, [&](const SoundRef& sound) {
        const std::string& name = sound.field.field->name;
        if (sound.ref.null || sound.ref.node == no_node) {
            errors.add(sound.ref.where, fmt::format("{}.{} names no sound", sound.owner, name));
            // Stops here because the next message needs a real node for its path.
            return;
        }
        // A missing audio source, an unset clip and a clip that is not text all end as a null
        // `text`, and so share one message with the empty clip.
        const FieldSetting* clip = sound.audio != nullptr ? field(*sound.audio, "clip") : nullptr;
        const std::string* text = clip != nullptr ? clip->value.plain.as<std::string>() : nullptr;
        if (text == nullptr || text->empty()) {
            errors.add(sound.ref.where, fmt::format("{}.{}: the audio source on {} has no clip", sound.owner, name,
                                                    path_of(scene, sound.ref.node)));
        }
    });
}

// Each voice needs its words on the same node as its audio source; a Subtitle on a parent or child
// does not count. The controller is fetched here as well because `speaks` needs it to know the
// name of the seat-belt field.
void voices_have_subtitles(const SceneModel& scene, Errors& errors) {
    with_game_play(scene, [&](const ComponentData& play) {
        for_each_sound(scene, [&](const SoundRef& sound) {
            if (sound.audio == nullptr || !speaks(sound, play)) {
                return;  // a missing source is the rule above's to report
            }
            const Node& source = scene.nodes[sound.ref.node];
            // One Subtitle with a non-empty line is enough, even beside others that have none.
            const bool has_words = std::any_of(source.components.begin(), source.components.end(),
                                               [](const ComponentData& c) {
                                                   if (c.type->name != engine::Subtitle::type_name) {
                                                       return false;
                                                   }
                                                   const FieldSetting* line = field(c, "line");
                                                   const std::string* text =
                                                       line != nullptr ? line->value.plain.as<std::string>() : nullptr;
                                                   return text != nullptr && !text->empty();
                                               });
            if (!has_words) {
                errors.add(sound.ref.where,
                           fmt::format("{}.{}: the voice on {} has no Subtitle with a line", sound.owner,
                                       sound.field.field->name, path_of(scene, sound.ref.node)));
            }
        });
    });
}

// Runs all the rules on each scene, and a fault found by one does not stop the next, so a single
// run gathers the faults of the whole library. A new rule takes effect only once it is called
// here.
void check(const engine::scene_data::Library& library, Errors& errors) {
    for (const int index : library.scenes()) {
        const SceneModel* scene = library.model(index);
        tags_are_known(*scene, errors);
        every_trigger_is_placed(*scene, errors);
        each_level_has_its_stops(*scene, errors);
        middle_trigger_3_stands_apart(*scene, errors);
        per_level_tables_are_complete(*scene, errors);
        sounds_exist(*scene, errors);
        voices_have_subtitles(*scene, errors);
    }
}

}  // namespace game::level_rules
