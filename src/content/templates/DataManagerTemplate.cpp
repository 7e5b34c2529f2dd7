// "DataManager": the process-wide owner of the tuning tables.
#include "content/ContentRegistry.h"
#include "data/DataManager.h"

namespace {

void BuildDataManager(engine::GameObject& root) {
    auto* data = root.AddComponent<DataManager>();
    data->iMakaronSubMax = 30;
}

const content::TemplateRegistration kDataManager("DataManager", &BuildDataManager);

}  // namespace
