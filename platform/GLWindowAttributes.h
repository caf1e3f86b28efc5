// The OpenGL attributes every window of the game is made with (a 2.1 compatibility context,
// double buffered, 8 bits a colour channel, no depth buffer), and the view it draws under. SDL
// and GL alone, so that the floor benchmark (bench/floor) opens its window and draws into it
// exactly as the game does without the platform layer.
#pragma once
#include <SDL2/SDL.h>
#include <GL/gl.h>

inline void SetGLWindowAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

// The view every frame is drawn under: the whole window's pixels, showing virtual coordinates
// from (0, 0) at the top left to (virtualW, virtualH) at the bottom right.
inline void SetGLView(int pixW, int pixH, double virtualW, double virtualH) {
    glViewport(0, 0, pixW, pixH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, virtualW, virtualH, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
