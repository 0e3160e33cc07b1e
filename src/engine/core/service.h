#pragma once
// A process-side service that lives as long as its world: the stand-ins for outside platforms
// (analytics, the vehicle package, ...) hang here rather than in globals, so that every world, and
// every test, has its own. Made on first use.

namespace engine {

class World;

class Service {
public:
    Service() = default;
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;
    virtual ~Service() = default;
};

}  // namespace engine
