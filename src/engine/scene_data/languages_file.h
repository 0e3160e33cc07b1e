#pragma once
// strings.json: the table of each language the screens can be shown in besides English, the one
// the game's texts are written in.
//
//     {"languages": {"ar": {"name": "العربية", "right_to_left": true,
//                           "texts": {"Play": "العب", "Level {}": "المستوى {}"}}}}
//
// A text whose English holds "{}" is a pattern: the part of a shown text that stands in the blank
// is carried over into the translation's blank. The file may be missing (a data folder with no
// other language); one that is there is checked whole like the scene files.

#include <map>
#include <string>

#include "engine/ui/localization.h"

namespace engine::scene_data {

class DataFiles;
class Errors;

using Languages = std::map<std::string, ui::Localization::Table>;

[[nodiscard]] Languages read_languages(DataFiles& files, Errors& errors);

}  // namespace engine::scene_data
