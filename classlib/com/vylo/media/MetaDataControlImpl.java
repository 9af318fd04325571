package com.vylo.media;

import javax.microedition.media.control.MetaDataControl;

// A view of the player's metadata table, which the parsers fill.
public class MetaDataControlImpl implements MetaDataControl {
    final CoreBasicPlayer player;

    MetaDataControlImpl(CoreBasicPlayer player) {
        this.player = player;
    }

    public String[] getKeys() {
        return player.metadataKeys();
    }

    public String getKeyValue(String key) {
        String value = key == null ? null : player.metadataValue(key);
        if (value == null) {
            throw new IllegalArgumentException("bad key name");
        }
        return value;
    }
}
