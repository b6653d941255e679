#pragma once

#include <memory>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/render/Material.h"

// One set of period colours for the whole game: painted toy soldiers on a model coast. Scene
// colours are linear RGB as the renderer takes them; the display colours are for the interface.
namespace content::kit::palette {

// Uniforms
inline constexpr glm::vec4 kFieldGrey{0.40f, 0.43f, 0.39f, 1.f};     // attackers' tunic
inline constexpr glm::vec4 kFieldGreyDark{0.29f, 0.31f, 0.29f, 1.f}; // trousers, helmet
inline constexpr glm::vec4 kKhaki{0.55f, 0.47f, 0.30f, 1.f};         // defenders' tunic
inline constexpr glm::vec4 kKhakiDark{0.42f, 0.36f, 0.23f, 1.f};     // puttees, trousers
inline constexpr glm::vec4 kHelmetOlive{0.33f, 0.35f, 0.24f, 1.f};   // defenders' helmet
inline constexpr glm::vec4 kWebbing{0.70f, 0.63f, 0.46f, 1.f};       // straps and belt (blanco)
inline constexpr glm::vec4 kLeather{0.30f, 0.19f, 0.11f, 1.f};       // boots, officer's belt
inline constexpr glm::vec4 kSkin{0.84f, 0.64f, 0.50f, 1.f};
inline constexpr glm::vec4 kCapRed{0.62f, 0.14f, 0.12f, 1.f};        // officer's cap band
// Weapons
inline constexpr glm::vec4 kGunMetal{0.16f, 0.17f, 0.18f, 1.f};
inline constexpr glm::vec4 kWalnut{0.42f, 0.27f, 0.15f, 1.f};
inline constexpr glm::vec4 kBrass{0.80f, 0.64f, 0.28f, 1.f};
inline constexpr glm::vec4 kGlass{0.55f, 0.80f, 0.95f, 1.f};
// The coast
inline constexpr glm::vec4 kSand{0.80f, 0.71f, 0.52f, 1.f};
inline constexpr glm::vec4 kWetSand{0.58f, 0.51f, 0.39f, 1.f};
inline constexpr glm::vec4 kDuneGrass{0.45f, 0.52f, 0.27f, 1.f};
inline constexpr glm::vec4 kChalk{0.83f, 0.81f, 0.74f, 1.f};         // cliffs
inline constexpr glm::vec4 kStone{0.58f, 0.55f, 0.50f, 1.f};
inline constexpr glm::vec4 kConcrete{0.62f, 0.61f, 0.57f, 1.f};
inline constexpr glm::vec4 kSandbag{0.64f, 0.56f, 0.40f, 1.f};
inline constexpr glm::vec4 kTimber{0.38f, 0.27f, 0.16f, 1.f};
inline constexpr glm::vec4 kEarth{0.40f, 0.32f, 0.22f, 1.f};
inline constexpr glm::vec4 kWire{0.22f, 0.20f, 0.18f, 1.f};
inline constexpr glm::vec4 kSea{0.16f, 0.38f, 0.46f, 0.86f};
inline constexpr glm::vec4 kFoam{0.92f, 0.95f, 0.95f, 1.f};
// Machines
inline constexpr glm::vec4 kOliveDark{0.27f, 0.28f, 0.18f, 1.f};     // tanks' decks and sponsons
inline constexpr glm::vec4 kIronGrey{0.33f, 0.35f, 0.36f, 1.f};      // the ironclad, boats, warships
inline constexpr glm::vec4 kLinen{0.76f, 0.70f, 0.54f, 1.f};         // aircraft wings
inline constexpr glm::vec4 kDopedGreen{0.42f, 0.47f, 0.30f, 1.f};    // aircraft fuselage
inline constexpr glm::vec4 kTread{0.30f, 0.27f, 0.23f, 1.f};         // tracks
inline constexpr glm::vec4 kSoot{0.07f, 0.07f, 0.07f, 1.f};          // funnels, tyres, crosses
// Fire and smoke
inline constexpr glm::vec4 kFlash{1.f, 0.86f, 0.45f, 1.f};
inline constexpr glm::vec4 kFlame{1.f, 0.52f, 0.14f, 1.f};
inline constexpr glm::vec4 kSmoke{0.36f, 0.35f, 0.33f, 0.55f};
inline constexpr glm::vec4 kSmokeDark{0.16f, 0.15f, 0.14f, 0.8f};  // burning oil, a blast's cloud
inline constexpr glm::vec4 kDust{0.76f, 0.68f, 0.52f, 0.6f};
inline constexpr glm::vec4 kScorch{0.10f, 0.09f, 0.08f, 1.f};
inline constexpr glm::vec4 kBlood{0.55f, 0.05f, 0.04f, 1.f};

// The display (battle and menu): dark ink panels, paper text, brass accents, painted buttons.
inline constexpr glm::vec4 kInk{0.09f, 0.08f, 0.07f, 0.72f};     // a veil behind text, a locked card
inline constexpr glm::vec4 kShade{0.03f, 0.03f, 0.02f, 0.62f};   // behind a modal window or a full panel
inline constexpr glm::vec4 kPaper{0.95f, 0.91f, 0.80f, 1.f};
inline constexpr glm::vec4 kAccent{0.90f, 0.72f, 0.33f, 1.f};    // brass: titles, selection, highlights
inline constexpr glm::vec4 kGold{0.97f, 0.82f, 0.33f, 1.f};      // prices, rewards, the coin counts
inline constexpr glm::vec4 kDanger{0.72f, 0.16f, 0.11f, 1.f};    // damage, heat, low ammunition, leave
inline constexpr glm::vec4 kGood{0.46f, 0.66f, 0.32f, 1.f};      // health, ready
inline constexpr glm::vec4 kMuted{0.70f, 0.67f, 0.59f, 1.f};     // disabled, secondary text
inline constexpr glm::vec4 kWindow{0.10f, 0.085f, 0.06f, 0.93f}; // a window's panel
inline constexpr glm::vec4 kWindowSolid{0.12f, 0.10f, 0.07f, 1.f};
inline constexpr glm::vec4 kStrip{0.07f, 0.06f, 0.045f, 0.85f};  // a bar across a window
inline constexpr glm::vec4 kRow{0.22f, 0.185f, 0.125f, 0.92f};   // an entry in a window's list, a card
inline constexpr glm::vec4 kButton{0.35f, 0.27f, 0.15f, 0.9f};   // walnut: the battle's controls
inline constexpr glm::vec4 kButtonOlive{0.34f, 0.42f, 0.21f, 1.f};  // go: buy, claim, spin, play
inline constexpr glm::vec4 kButtonKhaki{0.46f, 0.40f, 0.25f, 1.f};  // the menu's other commands

}  // namespace content::kit::palette

namespace content::kit {

// A white material for meshes whose colours are in their vertices (kit::Shape): every figure
// shares it. A little sheen, as on enamel paint.
std::shared_ptr<engine::Material> Painted();
// A plain coloured material, one per name (made on first use, shared after).
std::shared_ptr<engine::Material> Paint(std::string_view name, glm::vec4 colour);
// Unlit and blended, for flashes and glows.
std::shared_ptr<engine::Material> Glow(std::string_view name, glm::vec4 colour);

}  // namespace content::kit
