// The main window's description, read by the form builder.
#pragma once

extern const char* const kKestrinFormDescription;
