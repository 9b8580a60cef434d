/*
 * Prints one game catalog on stdout as indented JSON; potions, equipment and affixes come from the
 * item exporter, and any other name goes to the world exporter.
 */
#include <iostream>

#include "App/ToolCommands.h"
#include "Game/ItemCatalogExport.h"
#include "Game/WorldCatalogExport.h"

namespace app {

int RunDataCommand(const std::string& catalog) {
    const platform::Json rows = catalog == "potions" || catalog == "equipment" || catalog == "affixes"
                                    ? GlobalClass::ExportItemCatalog(catalog)
                                    : GlobalClass::ExportWorldCatalog(catalog);
    std::cout << rows.dump(2) << "\n";
    return 0;
}

}  // namespace app
