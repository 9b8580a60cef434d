#include <iostream>

#include "App/ToolCommands.h"
#include "Scripts/GlobalClass/ItemCatalogExport.h"
#if __has_include("Scripts/GlobalClass/WorldCatalogExport.h")
#include "Scripts/GlobalClass/WorldCatalogExport.h"
#define GLOOMHOLD_HAS_WORLD_EXPORT 1
#endif

namespace app {

int RunDataCommand(const std::string& catalog) {
    platform::Json rows;
    if (catalog == "potions" || catalog == "equipment" || catalog == "affixes") {
        rows = GlobalClass::ExportItemCatalog(catalog);
    } else {
#ifdef GLOOMHOLD_HAS_WORLD_EXPORT
        rows = GlobalClass::ExportWorldCatalog(catalog);
#else
        throw std::runtime_error("the " + catalog + " catalog is not built yet");
#endif
    }
    std::cout << rows.dump(2) << "\n";
    return 0;
}

}  // namespace app
