#pragma once
// The control class of the text fields: the platform's rich-text control.
#include "platform/RichEdit.h"

using TTextFieldControl = platform::RichEdit;
