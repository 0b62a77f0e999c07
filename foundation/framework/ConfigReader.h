#pragma once
// Reads the configuration tables (comma-separated text) into records.
// So far only its start-up is here; GI makes it in its fixed order.
namespace TiravoFramework {

class ConfigReader {
public:
    // The run's manager, made on first use.
    static ConfigReader& Instance();

    ConfigReader();
};

}  // namespace TiravoFramework
