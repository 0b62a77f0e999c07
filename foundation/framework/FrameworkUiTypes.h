#pragma once
// Makes the framework's UI component types known to templates and scene data by their full names.
namespace TiravoFramework {
void RegisterUiTypes();
}
