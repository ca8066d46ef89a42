// The particle and effect builtins.
#pragma once

// Registers the family ("Particle.."); start-up calls it once with the other registrars.
void Function_RegisterParticles();
