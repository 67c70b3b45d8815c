// Static controls whose texts are painted when their thread is idle: the
// mechanism behind Ui::PaintTextWhenIdle.
#pragma once
#include <windows.h>

namespace platform::win32 {

// Makes the control such a line (once; again changes nothing). False when
// there is no memory for it: the control then paints inside every setting.
bool MakeIdleLine(HWND control);

// Keeps text as the line's newest and asks for a paint, without a message
// to the line's thread. False when the window is no such line or the text is
// too long to keep: the caller sets it the usual way.
bool SetIdleLineText(HWND control, const char* text);

}  // namespace platform::win32
