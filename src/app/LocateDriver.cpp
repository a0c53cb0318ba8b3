// The driver's "locate" command: screen points of named objects, tray pieces and board cells.
#include "app/LocateDriver.h"

#include <string>

#include "app/Driver.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/Block.h"
#include "play/InPlay.h"

namespace app {
namespace {

// Turns a name, a tray slot or a board cell into a screen point, so a pointer can be put there.
// Locate tries the command's keys in the order name, slot, cell; the first one present decides the
// answer, even when its lookup fails. World positions go through the camera, while UI objects
// already have a screen rectangle. Successes pass through Point and failures carry an "error"
// text.
eng::Json Point(eng::Vec2 p) {
    return {{"ok", true}, {"x", p.x}, {"y", p.y}};
}

eng::Json Locate(eng::World& w, const eng::Json& cmd) {
    (void)w.BuildDrawList();  // lays out UI made since the last frame, as the screen shows it
    if (cmd.contains("name")) {
        if (!cmd["name"].is_string()) return {{"error", "locate: \"name\" must be a string"}};
        const std::string name = cmd["name"].get<std::string>();
        for (eng::GameObject* g : w.AllObjects()) {
            // Hidden objects are passed over, so a shown one of the same name further on can still
            // match; among several shown, the first in AllObjects order wins.
            if (g->name != name || !g->activeInHierarchy()) continue;
            if (g->GetComponent<eng::RectTransform>()) {
                const eng::Rect r = w.UiScreenRect(g);
                return Point({r.x + r.w / 2, r.y + r.h / 2});
            }
            return Point(w.camera.WorldToScreenPoint(g->position().xy()));
        }
        return {{"error", "locate: no shown object \"" + name + "\""}};
    }
    const bool board = game::InPlay::Active();
    if (cmd.contains("slot")) {
        if (!board) return {{"error", "locate: no board in this scene"}};
        const eng::Json& s = cmd["slot"];
        // The sign and range are tested before the value becomes a size_t index, where -1 would
        // turn into a huge number.
        if (!s.is_number_integer() || s.get<long long>() < 0 ||
            s.get<long long>() >= static_cast<long long>(game::InPlay::Tray().size()))
            return {{"error", "locate: slot must be 0, 1 or 2"}};
        const game::Block* piece = game::InPlay::Tray()[s.get<size_t>()];
        if (!piece) return {{"error", "locate: that slot holds no piece"}};
        return Point(w.camera.WorldToScreenPoint(piece->gameObject()->position().xy()));
    }
    if (cmd.contains("cell")) {
        if (!board) return {{"error", "locate: no board in this scene"}};
        const eng::Json& c = cmd["cell"];
        if (!c.is_array() || c.size() != 2 || !c[0].is_number_integer() || !c[1].is_number_integer())
            return {{"error", "locate: \"cell\" must be [x, y]"}};
        // Compared as long long before narrowing to int: 4294967296 would otherwise shrink to 0
        // and pass for a real column.
        const long long x = c[0].get<long long>(), y = c[1].get<long long>();
        if (x < 0 || y < 0 || x >= game::InPlay::BoardWidth() || y >= game::InPlay::BoardHeight())
            return {{"error", "locate: the cell is off the board"}};
        return Point(
            w.camera.WorldToScreenPoint(game::InPlay::CellCentre(static_cast<int>(x), static_cast<int>(y))));
    }
    return {{"error", "locate needs \"name\", \"slot\" or \"cell\""}};
}

}  // namespace

void RegisterLocateDriver(Driver& driver, eng::World& world) {
    driver.AddCommand("locate", [&world](const eng::Json& cmd) { return Locate(world, cmd); });
}

}  // namespace app
