/*
 * Runs the garage: shows one bus at a time, sells buses for coins, and tries out and records
 * paints and accessory parts. carNumber is the bus on show, carNumberIndex the last one that was
 * available; both start from the stored "Paint" key. A paint or part button changes the model and,
 * curtains apart, a remembered choice, which a later buy or apply turns into a stored record. The
 * accessory operations are thin wrappers over preview, apply and buy, which read what differs
 * between families from one table. Purchases end in save_purchase, so their store writes have to
 * come before it.
 */
#include "game/garage/customizationscript.h"

#include <algorithm>
#include <array>
#include <optional>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/garage/accessory_family.h"
#include "game/common/refs.h"
#include "game/common/saved_state.h"

namespace game {

namespace {

// Charged for each of buses 2 to 5. price_text is the same price as the tag shows it, kept as
// separate text, so the two have to change together.
constexpr std::int32_t bus_price = 3000;
constexpr std::string_view price_text = "3K$";

constexpr const auto& paints = bus_paints;

constexpr std::string_view hood_values[] = {"hood1", "hood2", "hood3", "hood4"};
// Shared by six families. AccessoryFamily::buttons() cuts the list to the family's count, so the
// grill lights, with 3 variants, accept "btn1" to "btn3" and treat "btn4" as unknown.
constexpr std::string_view button_values[] = {"btn1", "btn2", "btn3", "btn4", "btn5", "btn6", "btn7", "btn8"};
// Camera button values, in the order of the anchors in `campos`.
constexpr std::array<std::string_view, 4> camera_values{"grillbtn", "originalposbtn", "interiorcam", "hoodcam"};

// A purchase is on disk before the log tells of it: a crash right after a buy keeps what was paid
// for. Where the store cannot save, the purchase says so.
void save_purchase(engine::World& w, engine::Json details) {
    // The flush covers what was written to the settings so far, so callers finish their writes
    // first. The "saved" entry appears only when it fails; an event without it was saved.
    if (!w.settings().flush()) {
        details["saved"] = false;
    }
    w.log().emit("purchase", std::move(details));
}

// Gives the position of an exact match, or -1 when there is none. Callers use it as the index into
// tables kept in the same order: among the hood values, "hood3" gives 2.
int index_of(std::span<const std::string_view> values, std::string_view value) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == value) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A part costs nothing; what was bought is the choice the apply applied (null: nothing applied).
engine::Json part_purchase(const AccessoryFamily& f, std::optional<std::string_view> applied, int bus,
                           std::int32_t coins) {
    // The two arms of the choice need one common type, so both are made Json, the empty one
    // becoming null in the event.
    return engine::Json{{"item", f.label},
                        {"bus", bus},
                        {"choice", applied ? engine::Json(*applied) : engine::Json()},
                        {"price", 0},
                        {"coins", coins}};
}

}  // namespace

// Finds a family's row by the enumerator's numeric value, so the rows must stand in the order in
// which Family declares them. Two rows swapped would still compile, but each family would then use
// the other's variants and record keys.
const AccessoryFamily& customizationscript::family(Family which) {
    using S = customizationscript;
    // Four rows store the bus number under the same "grills" key; buy accepts only bus 1, so they
    // all write the same number. Curtains have no choice, locks or records: they can be previewed
    // but not applied.
    static constexpr std::array<AccessoryFamily, 7> table{{
        {.label = "hoods", .count = 4, .variants = &S::hoods, .locks = &S::lockhoods, .choice = &S::hoodaply,
         .values = hood_values, .records = saved::hood_records, .number_key = saved::hoods.name,
         .logged_choice = hood_values[0]},
        {.label = "grill lights", .count = 3, .variants = &S::grillights, .locks = &S::lockgrilllights,
         .choice = &S::grills, .values = button_values, .records = saved::grill_records,
         .number_key = saved::grills.name},
        {.label = "steel grill frames", .count = 3, .variants = &S::steelframes, .locks = &S::locksteelframe,
         .choice = &S::steelgrillframe, .values = button_values, .records = saved::steel_frame_records,
         .number_key = saved::grills.name},
        {.label = "monuments", .count = 4, .variants = &S::monuments, .locks = &S::lockmonumants,
         .choice = &S::monumants, .values = button_values, .records = saved::monument_records,
         .number_key = saved::grills.name},
        {.label = "headlight frames", .count = 4, .variants = &S::headlightframes, .locks = &S::lockheadlights,
         .choice = &S::headkilights, .values = button_values, .records = saved::headlight_records,
         .number_key = saved::grills.name},
        {.label = "interior lights", .count = 8, .variants = &S::interior_lights, .locks = &S::lockinteriorlights,
         .choice = &S::ligtinterior, .values = button_values, .records = saved::interior_light_records,
         .clears_first_variant = true},
        {.label = "curtains", .count = 3, .variants = &S::curtains, .values = button_values},
    }};
    // Fails the build unless each row has at least `count` button values and, where it records at
    // all, exactly `count` record keys. A fifth hood, for example, needs a count of 5, a fifth
    // value and a fifth key.
    static_assert(std::ranges::all_of(table, [](const AccessoryFamily& f) { return f.consistent(); }),
                  "every accessory family's counts agree");
    return table[static_cast<std::size_t>(which)];
}

void customizationscript::describe(engine::TypeBuilder<customizationscript>& t) {
    using S = customizationscript;
    // Table lengths come from bus_count, the camera values and the family rows, so a count changed
    // there needs no second edit here. The strings are the registered names, which the helpers in
    // refs.h also use to name a field in an error line.
    t.field("hood", &S::hood)
        .about("the painted body parts of the bus on show; each takes the paint colour")
        .field("CoinsCars", &S::CoinsCars)
        .about("the price of the bus on show: \"3K$\" when it is locked, empty when it is available")
        .field("coinstext", &S::coinstext)
        .about("the price tag that holds CoinsCars")
        .field("TotalCoins", &S::TotalCoins)
        .about("the coin balance earned by playing, which the garage pays from; shown as it opens and after each "
               "bus purchase")
        .field("notEnoughMsg", &S::notEnoughMsg)
        .about("the message that the balance is too small")
        .field("SelectBtn", &S::SelectBtn)
        .about("the select button, shown only while the bus on show is available")
        .table("purchase", &S::purchase, bus_count)
        .about("one buy button per bus")
        .table("LocBtncolors", &S::LocBtncolors, bus_count)
        .about("one lock image per bus; entries 0 to 3 also lock the colours red, blue, green and orange")
        .table("hoods", &S::hoods, family(Family::hoods).count)
        .about("the hood variants on the bus model, in button order")
        .table("lockhoods", &S::lockhoods, family(Family::hoods).count)
        .about("the hoods' lock images, in the same order")
        .table("grillights", &S::grillights, family(Family::grill_lights).count)
        .about("the grill light variants on the bus model, in button order")
        .table("lockgrilllights", &S::lockgrilllights, family(Family::grill_lights).count)
        .about("the grill lights' lock images, in the same order")
        .table("steelframes", &S::steelframes, family(Family::steel_frames).count)
        .about("the steel grill frame variants on the bus model, in button order")
        .table("locksteelframe", &S::locksteelframe, family(Family::steel_frames).count)
        .about("the steel grill frames' lock images, in the same order")
        .table("monuments", &S::monuments, family(Family::monuments).count)
        .about("the monument variants on the bus model, in button order")
        .table("lockmonumants", &S::lockmonumants, family(Family::monuments).count)
        .about("the monuments' lock images, in the same order")
        .table("headlightframes", &S::headlightframes, family(Family::headlight_frames).count)
        .about("the headlight frame variants on the bus model, in button order")
        .table("lockheadlights", &S::lockheadlights, family(Family::headlight_frames).count)
        .about("the headlight frames' lock images, in the same order")
        .table("interior_lights", &S::interior_lights, family(Family::interior_lights).count)
        .about("the interior light variants in the bus model, in button order")
        .table("lockinteriorlights", &S::lockinteriorlights, family(Family::interior_lights).count)
        .about("the interior lights' lock images, in the same order")
        .table("curtains", &S::curtains, family(Family::curtains).count)
        .about("the curtain variants in the bus model, in button order; previewed only")
        .field("cam", &S::cam)
        .about("the garage camera the camera buttons move")
        .table("campos", &S::campos, camera_values.size())
        .about("the camera's viewpoints: grill, original place, interior, hood")
        .state("truckpaint", &S::truckpaint)
        .state("hoodaply", &S::hoodaply)
        .state("grills", &S::grills)
        .state("steelgrillframe", &S::steelgrillframe)
        .state("monumants", &S::monumants)
        .state("headkilights", &S::headkilights)
        .state("ligtinterior", &S::ligtinterior)
        .static_field("carNumber", &carNumber)
        .static_field("carNumberIndex", &carNumberIndex)
        .operation<&S::CarNumber>("CarNumber")
        .operation<&S::SelectCar>("SelectCar")
        .operation<&S::BuyMethodpaint>("BuyMethodpaint")
        .operation<&S::DoPaint>("DoPaint")
        .operation<&S::redbtn>("redbtn")
        .operation<&S::bluebtn>("bluebtn")
        .operation<&S::greenbtn>("greenbtn")
        .operation<&S::orangebtn>("orangebtn")
        .operation<&S::ButtonFunctionhood>("ButtonFunctionhood")
        .operation<&S::hoodapply>("hoodapply")
        .operation<&S::BuyMethodhoods>("BuyMethodhoods")
        .operation<&S::ButtonFunctiongrilllights>("ButtonFunctiongrilllights")
        .operation<&S::grilllightsapply>("grilllightsapply")
        .operation<&S::BuyMethodgrills>("BuyMethodgrills")
        .operation<&S::ButtonFunctionsteelframes>("ButtonFunctionsteelframes")
        .operation<&S::steelgrillframeapply>("steelgrillframeapply")
        .operation<&S::BuyMethodsteelgrillframe>("BuyMethodsteelgrillframe")
        .operation<&S::ButtonFunctionmonumants>("ButtonFunctionmonumants")
        .operation<&S::mounumatseapply>("mounumatseapply")
        .operation<&S::BuyMethodmounumats>("BuyMethodmounumats")
        .operation<&S::ButtonFunctionheadlightframe>("ButtonFunctionheadlightframe")
        .operation<&S::headlightsapply>("headlightsapply")
        .operation<&S::BuyMethodheadlights>("BuyMethodheadlights")
        .operation<&S::ButtonFunctiointeriorlights>("ButtonFunctiointeriorlights")
        .operation<&S::interiorlightsapply>("interiorlightsapply")
        .operation<&S::ButtonFunctiongcurtains>("ButtonFunctiongcurtains")
        .operation<&S::ButtonFunctioncam>("ButtonFunctioncam");
}

// ---- small steps ----------------------------------------------------------------------------------

void customizationscript::set_text(const engine::Handle<engine::Text>& label, const std::string& text) {
    // A missing label costs an error line from live() and nothing more, so callers carry on with
    // their other steps.
    if (engine::Text* t = live(*this, label)) {
        t->set_text(text);
    }
}

// Changes the label only; the caller reads or writes the stored balance itself.
void customizationscript::show_balance(std::int32_t balance) { set_text(TotalCoins, std::to_string(balance)); }

// Puts the screen in the state of an available bus: no price, no buy button, no lock image, select
// button on. Buses count from 1 and the tables from 0, so bus 5 uses entry 4. The store is not
// touched.
void customizationscript::show_owned(int bus) {
    set_text(CoinsCars, "");
    set_active(*this, coinstext, false);
    set_entry_active(*this, purchase, bus - 1, false);
    set_entry_active(*this, LocBtncolors, bus - 1, false);
    set_active(*this, SelectBtn, true);
}

// ---- bus and paint ----------------------------------------------------------------------------------

void customizationscript::start() {
    engine::World& w = world();
    w.log().info(std::to_string(carNumberIndex));
    // Time scale and listener volume belong to the world, not to the garage, so values set
    // elsewhere could otherwise still apply here.
    w.set_time_scale(1.0F);
    w.state().listener_volume = 1.0F;
    // Every owned offer is unlocked, the fifth included, so a bought bus stays bought.
    for (int k = 1; k <= bus_count; ++k) {
        if (w.settings().get_int(saved::car(k), 0) == 1) {
            show_owned(k);
        }
    }
    // On the first visit Paint is set to 1 so that the free bus is on show; its default of 0 is
    // outside the range SelectCar handles. PaintOnce keeps later visits from resetting the
    // player's bus.
    if (saved::read(w.settings(), saved::PaintOnce) == 0) {
        saved::write(w.settings(), saved::PaintOnce, 1);
        saved::write(w.settings(), saved::Paint, 1);
    }
    carNumber = saved::read(w.settings(), saved::Paint);
    carNumberIndex = saved::read(w.settings(), saved::Paint);
    (void)w.settings().get_int(saved::colour_bought(0), 0);  // read and unused, as ever
    (void)w.settings().get_int(saved::colour_bought(1), 0);
    show_balance(saved::read(w.settings(), saved::coin_in_menu));
    // Has to come after the loop above: each show_owned call there also hides the price tag and
    // turns the select button on, which would be wrong if the bus on show were a locked one.
    SelectCar();
}

// Puts bus Num on show. The number is not checked here: outside 1 to 5, SelectCar leaves the
// screen and the store as they were, and BuyMethodpaint does nothing.
void customizationscript::CarNumber(int Num) {
    carNumber = Num;
    SelectCar();
}

// Refreshes the screen for carNumber and, if that bus is available, makes it the chosen one. A
// locked bus can be looked at but not chosen: going from an owned bus 2 to a locked bus 4 sets
// carNumber to 4, while carNumberIndex and the stored Paint stay at 2.
void customizationscript::SelectCar() {
    engine::World& w = world();
    const int n = carNumber;
    // Bus 1 is free, so it counts as available whatever its car flag says.
    if (n == 1) {
        set_active(*this, SelectBtn, true);
        set_text(CoinsCars, "");
        set_active(*this, coinstext, false);
    } else if (n >= 2 && n <= bus_count) {
        if (w.settings().get_int(saved::car(n), 0) != 1) {
            set_active(*this, coinstext, true);
            set_text(CoinsCars, std::string(price_text));
            set_active(*this, SelectBtn, false);
            set_entry_active(*this, purchase, n - 1, true);
            set_entry_active(*this, LocBtncolors, n - 1, true);
            // Leaves before the lines that store the choice, so looking at a locked bus does not
            // select it.
            return;
        }
        show_owned(n);
    } else {
        return;
    }
    carNumberIndex = n;
    saved::write(w.settings(), saved::Paint, n);
}

// Buys the bus on show together with the paint picked for it. An owned bus costs 0, so the same
// button also repaints it. With 5000 coins and bus 3 locked, the price is 3000 and 2000 are left;
// with 2999 only the message appears and nothing is stored.
void customizationscript::BuyMethodpaint() {
    engine::World& w = world();
    const int n = carNumber;
    if (n < 1 || n > bus_count) {
        return;
    }
    const std::int32_t balance = saved::read(w.settings(), saved::coin_in_menu);
    // Bus 1 is free, and a bus already owned is never charged again.
    const bool owned = n == 1 || w.settings().get_int(saved::car(n), 0) == 1;
    const std::int32_t price = owned ? 0 : bus_price;
    // For a free purchase the price is 0, so only a negative balance is refused.
    if (balance < price || balance < 0) {
        set_active(*this, notEnoughMsg, true);
        return;
    }
    const std::int32_t left = balance - price;
    // A free purchase leaves the coin key unwritten.
    if (price > 0) {
        saved::write(w.settings(), saved::coin_in_menu, left);
    }
    show_owned(n);
    show_balance(left);
    // This flag is what start, SelectCar and the ownership test above read from now on.
    w.settings().set_int(saved::car(n), 1);
    carNumberIndex = n;
    // Runs once the purchase has been accepted, so a refused one records no paint.
    DoPaint();
    saved::write(w.settings(), saved::Paint, carNumberIndex);
    // truckpaint holds whatever text the paint button passed, so it is checked against the table;
    // text that names no paint is reported as null.
    const bool painted = std::any_of(paints.begin(), paints.end(), [this](const PaintColour& p) { return truckpaint == p.name; });
    // Comes after the coin, car, colour and Paint writes because save_purchase flushes them
    // together.
    save_purchase(w, engine::Json{{"item", "bus"},
                                  {"bus", n},
                                  {"paint", painted ? engine::Json(truckpaint) : engine::Json()},
                                  {"price", price},
                                  {"coins", left}});
    if (n == 1 || n == 2) {
        w.log().info(fmt::format("carNumberIndex {}", carNumberIndex));
        w.log().info(fmt::format("PaintPrefs {}", saved::read(w.settings(), saved::Paint)));
    }
}

// Records the picked paint: finds truckpaint in the table, marks that colour as bought, hides its
// lock image and tints the body parts. For "green" that means index 2, key "colour2" and lock
// entry 2. Text that matches no paint changes nothing. There is no flush here; BuyMethodpaint does
// that afterwards.
void customizationscript::DoPaint() {
    for (const PaintColour& paint : paints) {
        if (truckpaint != paint.name) {
            continue;
        }
        engine::World& w = world();
        w.settings().set_int(saved::colour_bought(paint.index), 1);
        set_entry_active(*this, LocBtncolors, paint.index, false);
        for (const auto& part : hood) {
            if (engine::Renderer* r = live(*this, part)) {
                r->set_color(paint.value);
            }
        }
        if (!paint.purchase_log.empty()) {
            w.log().info(std::string(paint.purchase_log));
        }
        return;
    }
}

// Tries a paint on: the body parts take the colour at once, but it is not marked as bought until
// DoPaint. The colour comes from the table row and the name from the button, so the button has to
// pass the row's own name, such as "blue", for DoPaint to find it again.
void customizationscript::choose_paint(const PaintColour& colour, const std::string& name) {
    truckpaint = name;
    for (const auto& part : hood) {
        if (engine::Renderer* r = live(*this, part)) {
            r->set_color(colour.value);
        }
    }
}

// The four paint buttons pick their row by position, so reordering bus_paints would give them
// other colours.
void customizationscript::redbtn(const std::string& truckpaintcolour) {
    choose_paint(paints[0], truckpaintcolour);
    saved::write(world().settings(), saved::colour, 1);
}
void customizationscript::bluebtn(const std::string& truckpaintcolour) { choose_paint(paints[1], truckpaintcolour); }
void customizationscript::greenbtn(const std::string& truckpaintcolour) { choose_paint(paints[2], truckpaintcolour); }
void customizationscript::orangebtn(const std::string& truckpaintcolour) { choose_paint(paints[3], truckpaintcolour); }

// ---- accessory families ------------------------------------------------------------------------------

void customizationscript::show_variant(const AccessoryFamily& f, int index) {
    // The row holds a pointer to a member, which lets the same code reach each family's own table
    // in this object.
    const Objects& variants = this->*f.variants;
    // Visits the whole table so that at most one variant stays visible, whatever was shown before.
    // The length is that of the scene's table, and an index beyond it hides them all.
    for (std::size_t i = 0; i < variants.size(); ++i) {
        set_active(*this, variants[i], static_cast<int>(i) == index);
    }
}

// Handles a press of a part button: remembers the value for a later apply and shows that variant.
// The value is kept before it is checked, so an unknown one leaves the model as it was and makes
// the next apply return nothing. The store is not written.
void customizationscript::preview(const AccessoryFamily& f, const std::string& button) {
    if (f.choice != nullptr) {
        this->*f.choice = button;
    }
    if (const int k = index_of(f.buttons(), button); k >= 0) {
        show_variant(f, k);
    }
}

// Turns the remembered choice into a record: sets its key to 1, hides its lock image and shows the
// variant. For the grill lights, "btn2" gives k = 1, so key "grill1", lock 1 and variant 1.
// Returns the applied value, or nothing when the choice is not one of the family's buttons. There
// is no flush here; a purchase gets it from save_purchase.
std::optional<std::string_view> customizationscript::apply(const AccessoryFamily& f) {
    const int k = f.choice != nullptr ? index_of(f.buttons(), this->*f.choice) : -1;
    if (k < 0) {
        return std::nullopt;
    }
    engine::World& w = world();
    // The index into records is not checked, so a family with a choice must have record keys too,
    // which consistent() does not demand. Curtains have neither and have already returned.
    w.settings().set_int(f.records[static_cast<std::size_t>(k)], 1);
    if (f.locks != nullptr) {
        set_entry_active(*this, this->*f.locks, k, false);
    }
    if (f.clears_first_variant && k > 0) {
        set_entry_active(*this, this->*f.variants, 0, false);
    }
    show_variant(f, k);
    // Taken from the constant table, not from the remembered string, so the view stays valid when
    // the player picks something else.
    const std::string_view applied = f.buttons()[static_cast<std::size_t>(k)];
    // Only the hoods row sets logged_choice, so "hood1" is the one value written here.
    if (applied == f.logged_choice) {
        w.log().info(std::string(applied));
    }
    return applied;
}

// Buys the remembered part. Parts cost nothing, so the balance is tested for being negative but
// not changed. A choice that apply doesn't know still produces a purchase event, with a null
// choice.
void customizationscript::buy(const AccessoryFamily& f) {
    if (carNumber != 1) {
        return;  // parts fit bus 1 only
    }
    engine::World& w = world();
    if (saved::read(w.settings(), saved::coin_in_menu) < 0) {
        set_active(*this, notEnoughMsg, true);
        return;
    }
    set_text(CoinsCars, "");
    set_active(*this, coinstext, false);
    w.settings().set_int(saved::car(1), 1);
    carNumberIndex = carNumber;
    // Every apply operation is `apply` on its family's row, so this is the family's own apply; the
    // purchase tells what it applied, which a choice beyond the family's variants is not.
    const std::optional<std::string_view> applied = apply(f);
    w.log().info(fmt::format("carNumberIndex {}", carNumberIndex));
    // Written without testing that the row names a key, so only rows with a number_key may be
    // passed to buy. Interior lights and curtains have none, and no buy operation either.
    w.settings().set_int(f.number_key, carNumberIndex);
    w.log().info(fmt::format("PaintPrefs {}", w.settings().get_int(f.number_key, 0)));
    save_purchase(w, part_purchase(f, applied, carNumber, saved::read(w.settings(), saved::coin_in_menu)));
}

// The operations from here to the curtains pass their family's row to preview, apply or buy. They
// are separate functions because describe registers each name with its own member function; a
// change in behaviour belongs in the three shared steps.
void customizationscript::ButtonFunctionhood(const std::string& button) { preview(family(Family::hoods), button); }
void customizationscript::hoodapply() { (void)apply(family(Family::hoods)); }
void customizationscript::BuyMethodhoods() { buy(family(Family::hoods)); }
void customizationscript::ButtonFunctiongrilllights(const std::string& button) {
    preview(family(Family::grill_lights), button);
}
void customizationscript::grilllightsapply() { (void)apply(family(Family::grill_lights)); }
void customizationscript::BuyMethodgrills() { buy(family(Family::grill_lights)); }
void customizationscript::ButtonFunctionsteelframes(const std::string& button) {
    preview(family(Family::steel_frames), button);
}
void customizationscript::steelgrillframeapply() { (void)apply(family(Family::steel_frames)); }
void customizationscript::BuyMethodsteelgrillframe() { buy(family(Family::steel_frames)); }
void customizationscript::ButtonFunctionmonumants(const std::string& button) { preview(family(Family::monuments), button); }
void customizationscript::mounumatseapply() { (void)apply(family(Family::monuments)); }
void customizationscript::BuyMethodmounumats() { buy(family(Family::monuments)); }
void customizationscript::ButtonFunctionheadlightframe(const std::string& button) {
    preview(family(Family::headlight_frames), button);
}
void customizationscript::headlightsapply() { (void)apply(family(Family::headlight_frames)); }
void customizationscript::BuyMethodheadlights() { buy(family(Family::headlight_frames)); }
void customizationscript::ButtonFunctiointeriorlights(const std::string& button) {
    preview(family(Family::interior_lights), button);
}
// Interior lights have no buy operation: their apply is bound to the buy button, so it is the purchase.
void customizationscript::interiorlightsapply() {
    const AccessoryFamily& f = family(Family::interior_lights);
    // An unknown choice logs no purchase here, whereas buy logs one with a null choice.
    if (const std::optional<std::string_view> applied = apply(f)) {
        engine::World& w = world();
        save_purchase(w, part_purchase(f, applied, carNumber, saved::read(w.settings(), saved::coin_in_menu)));
    }
}
void customizationscript::ButtonFunctiongcurtains(const std::string& button) { preview(family(Family::curtains), button); }

void customizationscript::ButtonFunctioncam(const std::string& button) {
    // camera_values and campos share one order, so "interiorcam" gives 2 and uses the third
    // anchor. An unknown value leaves the camera where it is.
    const int k = index_of(camera_values, button);
    if (k < 0) {
        return;
    }
    const auto* anchor_ref = table_entry(*this, campos, k);
    // Anchor and camera are both looked up before the test, so each missing one gets its own error
    // line, and the camera moves only when both exist.
    engine::SceneObject* anchor = anchor_ref != nullptr ? live(*this, *anchor_ref) : nullptr;
    engine::SceneObject* camera = live(*this, cam);
    if (anchor != nullptr && camera != nullptr) {
        camera->set_position(anchor->position());
        camera->set_rotation(anchor->rotation());
    }
}

}  // namespace game
