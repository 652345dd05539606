#pragma once

namespace zel::engine {

class EngineModel;

// A large model for trying the library at scale: about `objects` objects
// (never fewer than one) in wide branches: "/CASE:Generated" holds domains
// "DOMAIN:d0", "DOMAIN:d1", ... of up to c_branchWidth boundaries "BOUNDARY:b0",
// ... each, shared out evenly. Every boundary has a Visibility, "On" for the
// even ones.
struct GeneratedModel
{
    static constexpr int c_branchWidth = 2000;

    // Adds it to the model as a command text would, without the text.
    static void build(EngineModel& model, int objects);
};

} // namespace zel::engine
