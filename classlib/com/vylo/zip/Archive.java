package com.vylo.zip;

// The common type of the system's archives; a ZIP archive is the only one.
public abstract class Archive {
}
