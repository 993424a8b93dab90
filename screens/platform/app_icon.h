// The one icon that every screen carries.
#pragma once

#include <QIcon>

namespace verify {

QIcon AppIcon();

}  // namespace verify
