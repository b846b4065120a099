#pragma once
// Registers the colour and marker schemes with the variable registry, by the
// key that marks each saved kind: "Lines" a colour scheme, "Intervals" a
// colour-ramp variable, "Markers" a marker scheme, "First Line" a discrete
// colour map; and gives the colour-map setting its ramps. Called once at
// start-up (and by tests); calling it again changes nothing.
class KRColorSchemeKinds {
public:
    static void registerKinds();
};
