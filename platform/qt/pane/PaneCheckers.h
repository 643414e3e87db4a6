#pragma once

#include "PaneCheck.h"
#include "WindowDescription.h"

namespace tavelin::platform {

// The check of a pane of the language; an empty checker for a pane that is not checked.
PaneCheck::Checker checkerFor(Syntax syntax);

// The JavaScript pane's check: the preview's own engine parses the text, running none of it.
PaneCheck::Checker scriptChecker();

}  // namespace tavelin::platform
