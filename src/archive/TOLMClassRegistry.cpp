/*
 * Keeps the name-to-factory map that the unarchiver consults for each record. The shared built-in
 * registry is built once; copies made by withBuiltInClasses can be extended.
 */
#include "archive/TOLMClassRegistry.h"

const TOLMClassRegistry& TOLMClassRegistry::builtIn() {
  // Never destroyed, so records read during static destruction still work.
  static const TOLMClassRegistry* registry = new TOLMClassRegistry(withBuiltInClasses());
  return *registry;
}

TOLMClassRegistry TOLMClassRegistry::withBuiltInClasses() {
  TOLMClassRegistry registry;
  TOLMRegisterBuiltInClasses(registry);
  return registry;
}

void TOLMClassRegistry::registerClass(const std::string& name, Factory factory) {
  // An empty factory unregisters the name.
  if (!factory) {
    factories_.erase(name);
    return;
  }
  factories_[name] = std::move(factory);
}

const TOLMClassRegistry::Factory* TOLMClassRegistry::factoryForName(const std::string& name) const {
  const auto found = factories_.find(name);
  // The pointer stays valid as long as the registry exists and the name is not erased.
  return found == factories_.end() ? nullptr : &found->second;
}
