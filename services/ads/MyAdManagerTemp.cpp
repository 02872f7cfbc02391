/*
 * Start gives the consent manager an empty callback, so no ad code is started from here.
 */
#include "services/ads/MyAdManagerTemp.h"

#include "services/consent/TarvoGdprManager.h"

namespace VadavAzavov::TarvoGDPR::Test {

void MyAdManagerTemp::Start() {
  VadavAzavov::TarvoLibs::GDPR::TarvoGdprManager::Instance().Init([] {});
}

}  // namespace VadavAzavov::TarvoGDPR::Test
