#include "game/ads/admob/admob_manager.h"

namespace game {

void AdmobManager::StartRemoteConfigAdUnits() {}
void AdmobManager::RemoteConfigUpdate() {}
void AdmobManager::AssignRemoteConfigValues() {}
void AdmobManager::JsonDataUpdate() {}
void AdmobManager::UpdateJsonData() {}
void AdmobManager::on_destroy() {}

}  // namespace game
