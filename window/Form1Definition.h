/*
 * Declares the window definition that TForm1's constructor hands to TForm.
 */
#pragma once

#include "framework/forms/FormDefinition.h"

extern const FormDefinition Form1Definition;
