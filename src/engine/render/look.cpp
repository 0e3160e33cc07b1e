/*
 * Describes the fields of Look and Weather to the type builder, binding each name to its member.
 * The calls are chained, and one_of, range and about speak of the field named just before them, so
 * their order matters.
 */
#include "engine/render/look.h"

namespace engine {

void Look::describe(TypeBuilder<Look>& t) {
    // The choices come from look_kinds, which is_look_kind also searches.
    t.field("kind", &Look::kind)
        .one_of({look_kinds.begin(), look_kinds.end()})
        .about("what it is, which a renderer makes its shape from")
        .field("size", &Look::size)
        .about("its extent along x, y and z", "m")
        .field("color", &Look::color)
        .about("its main colour")
        .field("label", &Look::label)
        .about("the name a player reads beside it (a landmark's, a stop's); empty: none");
}

void Weather::describe(TypeBuilder<Weather>& t) {
    t.field("rain", &Weather::rain)
        .range(0.0, 1.0)
        .about("how hard it rains while its object is shown; 0 dry")
        .field("flash", &Weather::flash)
        .about("the sky flashes white while its object is shown (lightning)")
        .field("fog", &Weather::fog)
        .range(0.0, 1.0)
        .about("how thick the fog is while its object is shown; 0 clear");
}

}  // namespace engine
