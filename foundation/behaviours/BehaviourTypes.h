#pragma once
// Makes the small behaviours known to templates and scene data by their names.
void RegisterBehaviourTypes();
