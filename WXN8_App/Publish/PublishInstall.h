#pragma once

namespace WXN8_App::Publish {

/** Makes the publishing job the object that `Application.PrintObject` hands out. */
void install();

} // namespace WXN8_App::Publish
