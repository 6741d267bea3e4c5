#pragma once
// The app's name of the toolkit's creation step (engine/ui/TemplateCreation.h).

#include "engine/ui/TemplateCreation.h"

namespace zel {

using ZelTemplateCreation = engine::ui::TemplateCreation;

}  // namespace zel
