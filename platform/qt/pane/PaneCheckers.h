#pragma once

#include "PaneCheck.h"
#include "WindowDescription.h"

namespace tavelin::platform {

// The check of a pane of the language; an empty checker for a pane that is not checked.
PaneCheck::Checker checkerFor(Syntax syntax);

// The JavaScript pane's check: the place the script syntax check plugs into. Until it does, the
// JavaScript pane is not checked.
PaneCheck::Checker scriptChecker();

}  // namespace tavelin::platform
