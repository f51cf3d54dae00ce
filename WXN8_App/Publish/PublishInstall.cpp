#include "WXN8_App/Publish/PublishInstall.h"

#include "WXN8_App/Publish/PublishWrapper.h"

namespace WXN8_App::Publish {

void install()
{
    IPublisher::install([] { return std::make_shared<PublishWrapper>(); });
}

} // namespace WXN8_App::Publish
