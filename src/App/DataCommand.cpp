#include <iostream>

#include "App/ToolCommands.h"
#include "Scripts/GlobalClass/ItemCatalogExport.h"
#include "Scripts/GlobalClass/WorldCatalogExport.h"

namespace app {

int RunDataCommand(const std::string& catalog) {
    platform::Json rows;
    if (catalog == "potions" || catalog == "equipment" || catalog == "affixes") {
        rows = GlobalClass::ExportItemCatalog(catalog);
    } else {
        rows = GlobalClass::ExportWorldCatalog(catalog);
    }
    std::cout << rows.dump(2) << "\n";
    return 0;
}

}  // namespace app
