// The entry point of the velmar-pictures module: the libchafa encoders.
#include "platform/loadable_modules.h"
#include "platform/pictures/picture_render.h"

namespace {

namespace p = velmar::platform;

const p::PicturesModule kTable{p::kPicturesModuleVersion, p::render_symbols, p::render_sixel, p::render_kitty,
                               p::delete_kitty};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* velmar_pictures_module() { return &kTable; }
