#pragma once
// The app fills, once at start, what each folder needs of the folders above it: one struct per
// consumer (engine::Services), each checked as it is provided (a member the app cannot fill is one
// warning naming it).

namespace zel::app {

void ProvideServices();

}  // namespace zel::app
