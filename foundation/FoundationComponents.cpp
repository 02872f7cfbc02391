/*
 * Binds each behaviour class to a name written out as a string, so renaming a class leaves the
 * registered name as it was.
 */
#include "foundation/FoundationComponents.h"

#include "engine/document/ComponentRegistration.h"
#include "foundation/AOTEnforcer.h"
#include "foundation/AudioManager.h"
#include "foundation/TransformFollow.h"

namespace Tarvo::TarvoLibs::Utils {

void FoundationComponents::Register(engine::ComponentRegistry& r) {
  engine::RegisterComponent<AudioManager>(r, "AudioManager").DescribedFields();
  engine::RegisterComponent<TransformFollow>(r, "TransformFollow").DescribedFields();
  // No DescribedFields here, since this behaviour is empty.
  engine::RegisterComponent<AOTEnforcer>(r, "AOTEnforcer");
}

}  // namespace Tarvo::TarvoLibs::Utils
