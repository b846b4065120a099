#pragma once
// The command kinds of this family, registered by their stored "Type".
class KRCommandKinds;

void registerAxesKinds(KRCommandKinds& kinds);
