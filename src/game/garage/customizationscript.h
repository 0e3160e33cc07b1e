#pragma once
// The bus garage: five buses to browse and buy, four paint colours, seven families of accessory
// parts and four camera viewpoints. Purchases are paid from the coins earned in levels and
// recorded in the saved state.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/components/rendering.h"
#include "engine/components/ui.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"

namespace game {

struct AccessoryFamily;
struct PaintColour;

class customizationscript : public engine::Component {
public:
    static constexpr const char* type_name = "customizationscript";
    static void describe(engine::TypeBuilder<customizationscript>& t);

    using Objects = std::vector<engine::ObjectRef>;

    // ---- bus and paint ----
    std::vector<engine::Handle<engine::Renderer>> hood;  // the painted body parts of the bus on show
    engine::Handle<engine::Text> CoinsCars;
    engine::ObjectRef coinstext;
    engine::Handle<engine::Text> TotalCoins;
    engine::ObjectRef notEnoughMsg;
    engine::ObjectRef SelectBtn;
    Objects purchase;      // buy button of bus n at n - 1
    Objects LocBtncolors;  // lock image of bus n at n - 1; entries 0 to 3 also lock the colours

    // ---- accessory families: variants, lock images, the variant last previewed ----
    Objects hoods;
    Objects lockhoods;
    Objects grillights;
    Objects lockgrilllights;
    Objects steelframes;
    Objects locksteelframe;
    Objects monuments;
    Objects lockmonumants;
    Objects headlightframes;
    Objects lockheadlights;
    Objects interior_lights;
    Objects lockinteriorlights;
    Objects curtains;
    engine::ObjectRef cam;
    Objects campos;  // viewpoints: grill, original, interior, hood

    // ---- statics: kept while the app runs ----
    static inline std::int32_t carNumber = 0;       // the bus on show, 1 to 5
    static inline std::int32_t carNumberIndex = 0;  // the bus last made current; stored under "Paint"

    // ---- bus and paint operations ----
    void CarNumber(int Num);
    void SelectCar();
    void BuyMethodpaint();
    void DoPaint();
    void redbtn(const std::string& truckpaintcolour);
    void bluebtn(const std::string& truckpaintcolour);
    void greenbtn(const std::string& truckpaintcolour);
    void orangebtn(const std::string& truckpaintcolour);

    // ---- accessory operations: thin entry points onto one family mechanism ----
    void ButtonFunctionhood(const std::string& button);
    void hoodapply();
    void BuyMethodhoods();
    void ButtonFunctiongrilllights(const std::string& button);
    void grilllightsapply();
    void BuyMethodgrills();
    void ButtonFunctionsteelframes(const std::string& button);
    void steelgrillframeapply();
    void BuyMethodsteelgrillframe();
    void ButtonFunctionmonumants(const std::string& button);
    void mounumatseapply();
    void BuyMethodmounumats();
    void ButtonFunctionheadlightframe(const std::string& button);
    void headlightsapply();
    void BuyMethodheadlights();
    void ButtonFunctiointeriorlights(const std::string& button);
    void interiorlightsapply();
    void ButtonFunctiongcurtains(const std::string& button);
    void ButtonFunctioncam(const std::string& button);

protected:
    void start() override;

private:
    enum class Family { hoods, grill_lights, steel_frames, monuments, headlight_frames, interior_lights, curtains };
    // The table of the seven families; the operations above are entry points onto it.
    [[nodiscard]] static const AccessoryFamily& family(Family which);

    void choose_paint(const PaintColour& colour, const std::string& name);
    void preview(const AccessoryFamily& family, const std::string& button);
    // Applies the remembered choice; returns the button value applied, none when the choice
    // matches none of the family's variants.
    [[nodiscard]] std::optional<std::string_view> apply(const AccessoryFamily& family);
    void buy(const AccessoryFamily& family);
    void show_variant(const AccessoryFamily& family, int index);
    // The bus's offer shown as owned: no price, no buy button, no lock, the select button.
    void show_owned(int bus);
    void show_balance(std::int32_t balance);
    void set_text(const engine::Handle<engine::Text>& label, const std::string& text);

    std::string truckpaint;  // the colour last chosen; empty until a colour button is pressed
    // The variant last previewed, by family; empty until a preview.
    std::string hoodaply;
    std::string grills;
    std::string steelgrillframe;
    std::string monumants;
    std::string headkilights;
    std::string ligtinterior;
};

}  // namespace game
