#!/usr/bin/env python3
"""Hostile sounds: the sound cases of bench/hostile_data.py, data folders whose main menu holds
many sound objects, each sound within its own cap, so that only the budget of all sounds together
bounds them; each folder is run beside the unchanged one, in turns, in the same run, and measured
as bench/hostile_data.py measures (peak and time to the main menu as ratios, the quit, the lines).

    bench/hostile_sounds.py [build/quiltora [TURNS]]

The folders: 100 and 300 effects, each its own copy of a 3.9 KB file that decodes to 4.1 MB (just
under an effect's cap); 24 music objects, each its own copy of a 13 KB track of four minutes at
48 kHz in stereo (a music track's cap: 46 MB decoded whole); one 3.9 KB effect named 100 ways
("Sound/sfx/m0.ogg", "Sound/sfx/./m0.ogg", "Sound/sfx/././m0.ogg", ...). Needs
build/bench/ogg_silence (make build); standard library otherwise.
"""
import hostile_data

if __name__ == "__main__":
    hostile_data.main(__doc__, ["effect", "music"])
