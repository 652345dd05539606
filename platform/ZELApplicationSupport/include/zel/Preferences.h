#pragma once

#include <map>
#include <string>

namespace zel {

// The user's persistent preferences of one application kind: typed values by
// key, a change sequence to tell which keys changed, and a file under the
// user's configuration folder ($XDG_CONFIG_HOME/Tarvo/<kind>.ini).
class Preferences
{
public:
    enum AppType : int { Launcher = 0, PreProcessing = 1, PostProcessing = 2, Meshing = 3, SolverManager = 4 };

    // Selects the application kind and loads its saved values; with
    // inMemoryOnly nothing is read from or written to a file.
    static Preferences* instance(AppType kind, bool inMemoryOnly);
    static Preferences* instance(); // null until the kind was selected

    // The stand-in keeps no defaults of its own: with fromDefaults, every key
    // reads as missing. A missing key reads as "", 0, 0.0 or false.
    std::string getPrefValue(const std::string& key, bool fromDefaults) const;
    int getIntValue(const std::string& key, bool fromDefaults) const;
    float getFloatValue(const std::string& key, bool fromDefaults) const;
    bool getBoolValue(const std::string& key, bool fromDefaults) const;

    void setPrefValue(const std::string& key, const std::string& value);
    void setPrefValue(const std::string& key, int value);
    void setPrefValue(const std::string& key, float value);
    void setPrefValue(const std::string& key, bool value);

    // True when the key's value differs from its value when the sequence began.
    bool paramChanged(const std::string& key) const;
    void startChangeSequence();

    // Writes the values to the file; when it cannot be written, the values
    // stay in memory and saveError tells why.
    void saveData();
    void savePanelData();
    // The system's reason why the last save did not reach the file; empty when it did.
    const std::string& saveError() const { return m_saveError; }

    AppType kind() const { return m_kind; }
    std::string filePath() const;

private:
    Preferences() = default;
    void load();

    AppType m_kind = PostProcessing;
    bool m_inMemoryOnly = false;
    std::map<std::string, std::string> m_values;
    std::map<std::string, std::string> m_sequenceStart;
    std::string m_saveError;
};

} // namespace zel
