// SPDX-License-Identifier: MIT
#pragma once

#include "MenuLayout.h"

#include <QFont>

namespace vornak::ui {

// Makes Tahoma and Arial resolve to the same or metric-compatible faces where a system lacks
// them, before any window is built. Safe to call more than once.
void InstallFontFallbacks();

QFont MakeFont(const FontStyle& style);

} // namespace vornak::ui
