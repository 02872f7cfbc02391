/*
 * Defines the five provider objects, built during static initialization, so other files' static
 * initializers must not rely on them.
 */
#include "backend/sdk/Idp.h"

namespace Tarvo::TarvoApiClient {

const Idp Idp::Google("google");
const Idp Idp::Facebook("facebook");
const Idp Idp::Apple("apple");
const Idp Idp::Twitter("twitter");
const Idp Idp::Instagram("instagram");

}  // namespace Tarvo::TarvoApiClient
