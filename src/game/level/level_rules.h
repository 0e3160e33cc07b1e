#pragma once
// The rules the level content must keep beyond the scene-data format: the tags the bus reacts to,
// each level's pickup and finish volumes inside its parking points, complete per-level tables, and
// the sounds the bus and the controller play. A level that breaks one still loads, and then plays
// wrongly (a misspelt "Pick_Point" is a level won with nobody picked up), so `busgame validate`
// and the content tests both ask these functions.

#include "engine/scene_data/diagnostics.h"
#include "engine/scene_data/model.h"
#include "engine/scene_data/scene_library.h"

namespace game::level_rules {

using engine::scene_data::Errors;
using engine::scene_data::SceneModel;

// Every tag is one of the bus's trigger table, "Water", "Player", or the engine's own
// ("Untagged", "MainCamera"); a near miss gets a "did you mean".
void tags_are_known(const SceneModel& scene, Errors& errors);
// Every table that a type requires a number of entries of (one per level, say) is set on each
// component outside the templates, with no empty entry; a scene with the level controller also
// has street lights to switch.
void per_level_tables_are_complete(const SceneModel& scene, Errors& errors);

// The rules below look at the scene with the level controller (`GamePlay`); others pass. They
// take the controller's field names from the registry, never a second spelling.

// Each tag of the trigger table, and "Water", is on some trigger volume of the scene.
void every_trigger_is_placed(const SceneModel& scene, Errors& errors);
// Each level holds one "Pick_Point" volume inside its start parking point, one "End_Point" volume
// inside its finish parking point, and at least one "Check_Point" volume; without the level roots
// no level could be won, which is an error too.
void each_level_has_its_stops(const SceneModel& scene, Errors& errors);
// The extra trigger of middle cut-scene 3 stands outside every level, is on from the start and
// holds a "Middle_TimeLine_3" volume.
void middle_trigger_3_stands_apart(const SceneModel& scene, Errors& errors);
// Every sound the bus and the controller play names an audio source with a clip.
void sounds_exist(const SceneModel& scene, Errors& errors);
// Every narration, voice line and announcement among those sounds carries a Subtitle with its
// words on the same object, so that a player who cannot hear it can read it.
void voices_have_subtitles(const SceneModel& scene, Errors& errors);

// Every rule on every scene of the library (an `engine::scene_data::Rules` of the loader).
void check(const engine::scene_data::Library& library, Errors& errors);

}  // namespace game::level_rules
