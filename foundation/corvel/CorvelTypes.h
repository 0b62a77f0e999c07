#pragma once
// Makes the stage's component types known to templates and scene data by their full names.
namespace Corvel {
void RegisterTypes();
}
