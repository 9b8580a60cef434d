#pragma once
// The NPC screen (scene 8): the visit to a character chosen on a safe map of the main screen. It
// shows the panel of the character's function — the teleport panel, the shop panel or the warehouse
// panel — and carries the teleport and the warehouse tabs. The shop and warehouse panels are item
// panels (ItemPanelManager), which come after this behaviour in the layout so that they draw the list
// it has just chosen.
#include <string>

#include "Engine/Behaviour.h"

namespace engine {
class Button;
class Label;
class Panel;
}  // namespace engine

namespace screens {

class NpcInfo : public engine::Behaviour {
public:
    engine::Panel* teleportationPanel = nullptr;
    engine::Panel* warehousePanel = nullptr;
    engine::Panel* shopPanel = nullptr;
    engine::Label* npcName = nullptr;  // the visited character's name
    // The warehouse panel's two tabs; the one whose list is shown is drawn chosen, since the two
    // lists look alike.
    engine::Button* backpackTab = nullptr;
    engine::Button* warehouseTab = nullptr;

    void Start() override;

    // The warehouse panel's tabs: "0" shows the backpack (a transfer stores), "1" the warehouse (a
    // transfer takes out).
    void WarehouseTypeChange(std::string PanelType);
    // The teleport panel's area buttons: the hero moves to that area's safe map.
    void GetCurrentMap(int area);

    static void Register();

private:
    void MarkTab(const std::string& panelType);
};

}  // namespace screens
