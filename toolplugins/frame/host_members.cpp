// The inline members of the host's tool classes, services interface and service lookup, which
// every tool plug-in carries and exports under their names.
#include "hosts/tool_members.inl"
